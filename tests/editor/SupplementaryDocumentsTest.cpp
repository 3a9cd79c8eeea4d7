// The five supplementary documents in the editor: first showing, the copy questions, what
// survives switching documents, over-long copies, keyboard entry of the follow-up visits, the
// unsaved-changes question and a posted summary's documents.
#include "EditorFixture.h"

#include "MemTable.h"
#include "NullableDateEdit.h"
#include "dm1/DocumentFill.h"
#include "dm1/Tdm_1.h"
#include "Vocabulary.h"
#include "documents/Pages.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using namespace qor;
using namespace qor::test;

class SupplementaryDocuments : public EditorTest {
protected:
    // A column of the admission's stored document row.
    QVariant document(const char* table, const QString& col, qint64 admissionId) const
    {
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE HOSPRECID = :ID ORDER BY ID").arg(col, QLatin1String(table)),
                      {{QStringLiteral("ID"), admissionId}});
    }
    int rows(const char* table, qint64 admissionId) const
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HOSPRECID = :ID").arg(QLatin1String(table)),
                      {{QStringLiteral("ID"), admissionId}})
            .toInt();
    }
    template <typename T>
    T* on(QWidget* tab, const QString& objectName) const
    {
        T* found = tab->findChild<T*>(objectName);
        EXPECT_TRUE(found) << objectName.toStdString();
        return found;
    }
    QWidget* tab(const QString& caption) const { return screen().tabPage(caption); }
    void typeInto(QWidget* control, const QString& text)
    {
        type(control, text);
        leave();
    }
    void noOrders(qint64 id) const
    {
        exec(QStringLiteral("UPDATE HIS_DOCTORSORDER SET CANCELLED = 'Y' WHERE HOSPITALRECNO = :ID"), {{"ID", id}});
    }
};

TEST_P(SupplementaryDocuments, FirstShowingStoresTheDischargeSummaryWithItsStampsAndEmptyCopies)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    open(id);
    ASSERT_EQ(rows("HIS_PHICDISCHARGESUMMARY", id), 0);
    click(screen().documentButton("Discharge Summary"));
    EXPECT_EQ(screen().shownDocument(), "Discharge Summary");
    EXPECT_EQ(screen().printButton()->text(), "Print Discharge Summary");
    EXPECT_EQ(screen().visibleTabs(), QStringList{tab::kDischarge});
    EXPECT_EQ(screen().currentTab(), tab::kDischarge);
    ASSERT_EQ(rows("HIS_PHICDISCHARGESUMMARY", id), 1);
    EXPECT_EQ(document("HIS_PHICDISCHARGESUMMARY", "CREATEDBYID", id).toInt(), 1);
    EXPECT_FALSE(document("HIS_PHICDISCHARGESUMMARY", "CREATEDDATETIME", id).isNull());
    EXPECT_TRUE(document("HIS_PHICDISCHARGESUMMARY", "BRIEFCLINICALHISTORY", id).toString().isEmpty());
    EXPECT_TRUE(document("HIS_PHICDISCHARGESUMMARY", "COURSEINTHEWARD", id).toString().isEmpty());
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();
}

TEST_P(SupplementaryDocuments, EveryDocumentButtonShowsItsTabsAndStoresItsRow)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    open(id);
    const struct {
        QPushButton* button;
        const char* table;
        QStringList tabs;
        const char* print;
    } cases[] = {
        {screen().documentButton("Discharge Summary"), "HIS_PHICDISCHARGESUMMARY", {tab::kDischarge}, "Print Discharge Summary"},
        {screen().documentButton("Medical Abstract"), "HIS_PHICMEDABSTRACT", {tab::kAbstract}, "Print Medical Abstract"},
        {screen().documentButton("Patient's Clinical Record"), "HIS_PHICPCR", {tab::kRecordI, tab::kRecordII}, "Print PCR"},
        {screen().documentButton("OB History and PE"), "HIS_PHICOB", {tab::kOb}, "Print OB History && PE"},
        {screen().documentButton("CF3"), "HIS_PHICCF3", {tab::kPrenatal, tab::kDelivery}, "Print CF3"},
    };
    for (const auto& c : cases) {
        click(c.button);
        EXPECT_EQ(screen().printButton()->text(), c.print);
        EXPECT_EQ(screen().visibleTabs(), c.tabs) << c.table;
        EXPECT_EQ(rows(c.table, id), 1) << c.table;
    }
    EXPECT_EQ(document("HIS_PHICCF3", "DEVORIENTATION", id).toString(), "N");
}

TEST_P(SupplementaryDocuments, YesWithoutOrdersEmptiesTheCourseInTheWard)
{
    const qint64 id = demo::kAdmittedDraft;
    noOrders(id);
    setSummary(id, {{"HISTORYOFPRESENTILLNESS", "FEVER FOR 3 DAYS"}});
    open(id);
    click(screen().documentButton("Discharge Summary"));
    typeInto(screen().memo("4. COURSE IN THE WARD"), "STABLE");
    messages->answer(true);
    click(screen().button("Copy Info from CF4"));
    EXPECT_EQ(messages->texts(), QStringList{"Overwrite Brief Clinical History and Course in the Ward?"});
    EXPECT_TRUE(document("HIS_PHICDISCHARGESUMMARY", "COURSEINTHEWARD", id).toString().isEmpty());
    EXPECT_EQ(document("HIS_PHICDISCHARGESUMMARY", "BRIEFCLINICALHISTORY", id).toString(), "FEVER FOR 3 DAYS");
    EXPECT_FALSE(document("HIS_PHICDISCHARGESUMMARY", "UPDATEDDATETIME", id).isNull());
}

TEST_P(SupplementaryDocuments, YesListsTheOrdersInTheCourseInTheWard)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    noOrders(id);
    exec("INSERT INTO HIS_DOCTORSORDER (HOSPITALRECNO, DATEORDERED, DOCTORSORDER, CANCELLED) VALUES "
         "(:ID, :D1, 'CBC', 'N')",
         {{"ID", id}, {"D1", QDateTime(QDate(2020, 3, 1), QTime(8, 0))}});
    exec("INSERT INTO HIS_DOCTORSORDER (HOSPITALRECNO, DATEORDERED, DOCTORSORDER, CANCELLED) VALUES "
         "(:ID, :D1, 'IVF', 'N')",
         {{"ID", id}, {"D1", QDateTime(QDate(2020, 3, 2), QTime(9, 0))}});
    open(id);
    click(screen().documentButton("Discharge Summary"));
    messages->answer(true);
    click(screen().button("Copy Info from CF4"));
    EXPECT_EQ(document("HIS_PHICDISCHARGESUMMARY", "COURSEINTHEWARD", id).toString(),
              "03/01/2020 - \nCBC\n03/02/2020 - \nIVF\n");
}

TEST_P(SupplementaryDocuments, NoKeepsWhatTheUserWroteAndFillsOnlyWhatIsBlank)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    click(screen().documentButton("Medical Abstract"));
    QWidget* abstract = tab(tab::kAbstract);
    auto* impression = on<QPlainTextEdit>(abstract, "IMPRESSION");
    auto* final = on<QPlainTextEdit>(abstract, "FINALDIAGNOSIS");
    const QString admitting = dm_1->brw_IpdAdmission.text("ADMITINGDIAGNOSIS").trimmed();
    EXPECT_EQ(impression->toPlainText(), admitting);
    final->selectAll();
    typeInto(final, "DENGUE FEVER");
    messages->answer(false);
    click(screen().button("Copy Info from CF4"));
    EXPECT_EQ(messages->texts(), QStringList{"Overwrite Physical Assessment and Brief History?"});
    EXPECT_EQ(document("HIS_PHICMEDABSTRACT", "FINALDIAGNOSIS", id).toString(), "DENGUE FEVER");
    EXPECT_EQ(final->toPlainText(), "DENGUE FEVER");
}

TEST_P(SupplementaryDocuments, FinalDiagnosisEditSurvivesSwitchingDocuments)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    click(screen().documentButton("Medical Abstract"));
    auto* final = on<QPlainTextEdit>(tab(tab::kAbstract), "FINALDIAGNOSIS");
    final->selectAll();
    typeInto(final, "TYPHOID FEVER");
    click(screen().documentButton("Discharge Summary"));
    click(screen().documentButton("Medical Abstract"));
    EXPECT_EQ(final->toPlainText(), "TYPHOID FEVER");
    EXPECT_EQ(document("HIS_PHICMEDABSTRACT", "FINALDIAGNOSIS", id).toString(), "TYPHOID FEVER");
    // Yes replaces it with the admission's principal diagnosis.
    messages->answer(true);
    click(screen().button("Copy Info from CF4"));
    EXPECT_EQ(document("HIS_PHICMEDABSTRACT", "FINALDIAGNOSIS", id).toString(),
              dm_1->brw_IpdAdmission.text("PRINCIPALDIAGNOSIS").trimmed());
}

TEST_P(SupplementaryDocuments, TheAbstractTakesItsDiagnosesFromTheEditorsAdmission)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    exec("UPDATE HIS_HOSPITALRECORD SET ADMITINGDIAGNOSIS = 'PNEUMONIA' WHERE ID = :ID", {{"ID", id}});
    exec("UPDATE HIS_HOSPITALRECORD SET ADMITINGDIAGNOSIS = 'OTHER PATIENT' WHERE ID = :ID",
         {{"ID", demo::kAdmittedDraft}});
    open(id);
    // The list moves on to another patient while the editor is open.
    retarget(dm_1->brw_IpdList, conditions::byId(demo::kAdmittedDraft));
    click(screen().documentButton("Medical Abstract"));
    EXPECT_EQ(document("HIS_PHICMEDABSTRACT", "IMPRESSION", id).toString(), "PNEUMONIA");
}

TEST_P(SupplementaryDocuments, ObstetricHistoryEditOnTheCf3SurvivesSwitching)
{
    const qint64 id = demo::kAdmittedDraft;
    setSummary(id, {{"OBAPPLICABLE", "N"}, {"GRAVIDITY", "3"}});
    exec("DELETE FROM HIS_PHICCF3 WHERE HOSPRECID = :ID", {{"ID", id}});
    open(id);
    click(screen().documentButton("CF3"));
    auto* gravida = on<QLineEdit>(tab(tab::kPrenatal), "CLIN_GRAVIDA");
    EXPECT_EQ(gravida->text(), "3");
    gravida->selectAll();
    typeInto(gravida, "4");
    click(screen().documentButton("Discharge Summary"));
    click(screen().documentButton("CF3"));
    EXPECT_EQ(gravida->text(), "4");
    EXPECT_EQ(document("HIS_PHICCF3", "CLIN_GRAVIDA", id).toString(), "4");
}

TEST_P(SupplementaryDocuments, ObCopyComposesTheExaminationTexts)
{
    const qint64 id = demo::kAdmittedDraft;
    setSummary(id, {{"GUEN", "N"}, {"GUBLOOD", "Y"}, {"GUCERVICAL", "N"}, {"GUDISCHARGE", "N"},
                    {"GUOTHERS", "SPOTTING"}, {"GENALTEREDSENSORIUM", "Y"}, {"GENALTEREDSENSORIUMTXT", "DROWSY"},
                    {"HEENTEN", "N"}, {"HEENTPALE", "Y"}, {"HEENTSUNKENEB", "Y"}, {"HEENOTH", "DRY LIPS"},
                    {"HEENABNORMALPR", "N"}, {"HEENCERVICALLYMP", "N"}, {"HEENDRYMUCUS", "N"}, {"HEENSUNKENFON", "N"},
                    {"HEENTICTERIC", "N"}});
    open(id);
    click(screen().documentButton("OB History and PE"));
    messages->answer(true);
    click(screen().button("Copy Info from CF4"));
    EXPECT_EQ(messages->texts(), QStringList{"Overwrite Physical Examination, Vital Signs, OB/GYN History, and History "
                                             "of Present Illness.?"});
    EXPECT_EQ(document("HIS_PHICOB", "GENITOURINARY", id).toString(), "Blood stained in examining finger;SPOTTING");
    EXPECT_EQ(document("HIS_PHICOB", "HEENT", id).toString(), "Pale conjunctivae;Sunken eyeballs;DRY LIPS");
    const QString survey = document("HIS_PHICOB", "GENSURVEY", id).toString();
    EXPECT_TRUE(survey.contains("Altered sensorium;"));
    for (const char* col : {"GENSURVEY", "NEURO", "GENITOURINARY", "HEENT", "SKIN", "CHEST", "CVS", "ABDOMEN"})
        EXPECT_FALSE(document("HIS_PHICOB", col, id).toString().contains("DROWSY")) << col;
}

TEST_P(SupplementaryDocuments, AbstractAssessmentOfASingleFinding)
{
    const struct {
        const char* column;
        const char* expected;
    } cases[] = {{"CHESTASYM", "CHEST/LUNGS: Asymmetrical chest expansion;\n"},
                 {"NEUROGAIT", "NEURO-EXAM: Abnormal gait;\n"}};
    const qint64 id = demo::kAdmittedWithoutSummary;
    for (const auto& c : cases) {
        open(id);
        // Nothing else of the examination is ticked.
        for (const vocab::ExamSystem& system : vocab::kExamSystems)
            for (const vocab::Slot& slot : system.slot)
                if (slot.hasBox())
                    dm_1->qry_RFA.setValue(QLatin1String(slot.column), QStringLiteral("N"));
        dm_1->qry_RFA.setValue(QLatin1String(c.column), QStringLiteral("Y"));
        click(screen().documentButton("Medical Abstract"));
        messages->answer(true);
        click(screen().button("Copy Info from CF4"));
        EXPECT_EQ(document("HIS_PHICMEDABSTRACT", "PHYSICALASSESSMENT", id).toString(), c.expected) << c.column;
        f_RFA->hide();
    }
}

TEST_P(SupplementaryDocuments, RespiratoryRateTypedForTheThirdVisitLandsInItsColumn)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    click(screen().documentButton("CF3"));
    QWidget* prenatal = tab(tab::kPrenatal);
    auto* visitDate = on<NullableDateEdit>(prenatal, "DOV_3");
    visitDate->setFocus(Qt::TabFocusReason);
    // Down the 3rd consultation: AOG, weight, cardiac rate, respiratory rate.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), on<QLineEdit>(prenatal, "RESPRATE_3"));
    QTest::keyClicks(QApplication::focusWidget(), "22");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), on<QLineEdit>(prenatal, "BP_3"));
    click(screen().button("&Save"));
    EXPECT_EQ(document("HIS_PHICCF3", "RESPRATE_3", id).toString(), "22");
    EXPECT_TRUE(document("HIS_PHICCF3", "CARDIAC_3", id).toString().isEmpty());
    // The temperature holds one character, and its box says so.
    EXPECT_EQ(on<QLineEdit>(prenatal, "TEMP_3")->maxLength(), 1);
}

// A copy longer than its column is cut, the save goes through, and one notice names the fields.
TEST_P(SupplementaryDocuments, OverLongCopiesAreCutAndReportedOnce)
{
    const QString longText = QString(300, QChar('X'));
    const struct {
        QVariantMap summary;
        int document;
        const char* table;
        QStringList fields; // as named in the notice
        const char* column;
        int width;
    } cases[] = {
        {{{"SYSTOLIC", "1234567890"}, {"DIALOTIC", "1234567890"}}, 5, "HIS_PHICOB", {"BP"}, "BP", 20},
        {{{"SYSTOLIC", "1234567890"}, {"DIALOTIC", "1234567890"}, {"VITALHR", QString(100, QChar('9'))}}, 4, "HIS_PHICPCR", {"BP", "HR"}, "HR", 20},
        {{{"GUOTHERS", longText}}, 5, "HIS_PHICOB", {"GENITOURINARY"}, "GENITOURINARY", 200},
        {{{"NEUROOTHERS", QString(600, QChar('N'))}}, 4, "HIS_PHICPCR", {"Neurologic Exam"}, "NEUROEXAM", 500},
    };
    const qint64 id = demo::kAdmittedDraft;
    for (const auto& c : cases) {
        setSummary(id, c.summary);
        open(id);
        click(c.document == 5 ? screen().documentButton("OB History and PE") : screen().documentButton("Patient's Clinical Record"));
        messages->clear();
        messages->answer(true);
        QPushButton* copy = screen().button("Copy Info from CF4"); // the shown document's
        click(copy);
        ASSERT_EQ(messages->shown().size(), 2) << messages->texts().join("|").toStdString();
        const QString notice = messages->shown()[1].text;
        for (const QString& field : c.fields)
            EXPECT_TRUE(notice.contains("\r\n" + field)) << notice.toStdString();
        EXPECT_EQ(document(c.table, c.column, id).toString().size(), c.width) << c.column;
        f_RFA->hide();
    }
}

TEST_P(SupplementaryDocuments, ClosingAsksAboutUnsavedDocumentEdits)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    click(screen().documentButton("Patient's Clinical Record"));
    auto* family = on<QPlainTextEdit>(tab(tab::kRecordI), "FAMHISTORY");
    typeInto(family, "NO HEREDOFAMILIAL DISEASE");
    click(screen().documentButton("Discharge Summary")); // the record is left for another document: written
    EXPECT_EQ(document("HIS_PHICPCR", "FAMHISTORY", id).toString(), "NO HEREDOFAMILIAL DISEASE");
    typeInto(screen().memo("3. PERTINENT LAB FINDINGS (X-RAY, ECG, AND OTHER DIAGNOSTIC PROCEDURE)"), "CBC NORMAL");
    messages->answer(Answer::Yes);
    click(screen().button("&Close"));
    EXPECT_TRUE(messages->texts().contains("Save the changes made to this patient's record before closing?"))
        << messages->texts().join("|").toStdString();
    EXPECT_EQ(document("HIS_PHICDISCHARGESUMMARY", "PERTINENTLABFINDINGS", id).toString(), "CBC NORMAL");
}

// Posting locks the CF4's own tabs only: the other documents stay editable and are written as usual.
TEST_P(SupplementaryDocuments, DocumentsOfAPostedSummaryStayEditable)
{
    const qint64 id = demo::kDischargedPosted;
    open(id);
    click(screen().documentButton("Discharge Summary"));
    EXPECT_FALSE(screen().memo("2. BRIEF CLINICAL HISTORY & PERTINENT P.E.")->isReadOnly());
    EXPECT_TRUE(screen().button("Copy Info from CF4")->isEnabled());
    typeInto(screen().memo("4. COURSE IN THE WARD"), "DISCHARGED IMPROVED");
    click(screen().documentButton("CF3")); // leaving the discharge summary writes it
    EXPECT_TRUE(document("HIS_PHICDISCHARGESUMMARY", "COURSEINTHEWARD", id).toString().startsWith("DISCHARGED IMPROVED"));
    EXPECT_TRUE(on<QCheckBox>(tab(tab::kPrenatal), "OB_A")->isEnabled());
    EXPECT_FALSE(on<QLineEdit>(tab(tab::kPrenatal), "RESPRATE_3")->isReadOnly());
}

// The copy rule on its own: a target is filled while blank, replaced only when asked, and cut to
// its column with the field named once.
TEST(FillRules, CopiesFillBlanksReplaceOnAskAndAreCutToTheColumn)
{
    MemTable t(QStringLiteral("t"), {fStr(QStringLiteral("BP"), 20), fStr(QStringLiteral("NOTE"), 5), fMemo(QStringLiteral("MEMO"))},
               true);
    t.append();
    const struct {
        const char* column;
        const char* before; // null: the column is empty
        QString copied;
        bool replace;
        const char* after;
        bool shortened;
    } cases[] = {
        {"BP", nullptr, QStringLiteral("120/80"), false, "120/80", false},
        {"BP", "USER TEXT", QStringLiteral("120/80"), false, "USER TEXT", false},
        {"BP", "USER TEXT", QStringLiteral("120/80"), true, "120/80", false},
        {"BP", "   ", QStringLiteral("120/80"), false, "120/80", false},
        {"BP", nullptr, QStringLiteral("1234567890/1234567890"), true, "1234567890/123456789", true},
        {"NOTE", nullptr, QStringLiteral("ABCDEFG"), false, "ABCDE", true},
        {"MEMO", nullptr, QString(5000, QChar('M')), true, nullptr, false},
    };
    for (const auto& c : cases) {
        const QString column = QLatin1String(c.column);
        t.setValue(column, c.before ? QVariant(QLatin1String(c.before)) : QVariant());
        documents::CopyResult result;
        documents::copyInto(t, column, c.copied, c.replace, column, result);
        if (c.after)
            EXPECT_EQ(t.text(column), QLatin1String(c.after)) << c.column << c.replace;
        else
            EXPECT_EQ(t.text(column), c.copied) << c.column;
        EXPECT_EQ(result.shortened, c.shortened ? QStringList{column} : QStringList{}) << c.column;
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, SupplementaryDocuments, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
