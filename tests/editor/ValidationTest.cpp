/*
 * Checks the editor's required-field warnings: each test stores values straight into the database,
 * opens or reopens the admission, moves between tabs and compares the warnings recorded on leaving
 * a page (or on posting) with the exact expected texts. examCleared builds a column map that
 * clears whole examination systems, and warningsTitled picks out the warnings of one caption.
 * setSummary and exec write the data first, and reopen makes the editor read it, so every case
 * starts from what is stored rather than from what an earlier case typed.
 */
#include "EditorFixture.h"

#include "RequiredMark.h"
#include "Vocabulary.h"
#include "dm1/Tdm_1.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>

using namespace qor;
using namespace qor::test;

namespace {

// Every box and free text of the systems unticked and empty.
QVariantMap examCleared(const int (&systems)[4])
{
    // Each slot with a column is set to "N" and each system's free text to null. Slots without a
    // column are skipped, so the map only names real columns.
    QVariantMap columns;
    for (int system : systems) {
        const vocab::ExamSystem& s = vocab::kExamSystems[system];
        for (const vocab::Slot& slot : s.slot)
            if (slot.column)
                columns.insert(QLatin1String(slot.column), "N");
        columns.insert(QLatin1String(s.freeText), QVariant());
    }
    return columns;
}

// Keeps warnings whose title matches exactly, in the order shown. Comparing this list to an
// expected one checks both how many warnings there were and their text, while ignoring warnings
// under other captions.
QStringList warningsTitled(const MessageRecorder& recorder, const QString& title)
{
    QStringList texts;
    for (const RecordedMessage& m : recorder.shown())
        if (m.kind == MessageKind::Warning && m.title == title)
            texts << m.text;
    return texts;
}

} // namespace

TEST_P(EditorTest, ReasonForAdmissionListsEveryMissingField)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    // The chief complaint lives on the admission record, so clearing it there puts it at the head
    // of the missing list.
    exec("UPDATE HIS_HOSPITALRECORD SET CHIEFCOMPLAINT = NULL WHERE ID = :ID", {{"ID", id}});
    open(id);
    // With this tick the obstetric fields (gravidity through last menstruation period) join the
    // required list. Clicking it again further down drops them.
    click(screen().cf4Field("OBAPPLICABLE"));
    clickTab(tab::kSigns);
    ASSERT_EQ(messages->count(MessageKind::Warning), 1);
    EXPECT_EQ(messages->last().title, "REASON FOR ADMISSON");
    EXPECT_EQ(messages->last().text,
              "The following fields are required: \r\n\r\n*CHIEF COMPLAINT\r\n*HISTORY OF PRESENT ILLNESS\r\n"
              "*PERTINENT PAST MEDICAL HISTORY\r\n*GRAVIDITY\r\n*PARITY\r\n*FULL TERM\r\n*ABORTION\r\n*LIVING\r\n"
              "*LAST MENSTRUATION PERIOD");

    clickTab(tab::kReason);
    click(screen().cf4Field("OBAPPLICABLE"));
    type(screen().cf4Field("CHIEFCOMPLAINT"), "FEVER");
    messages->clear();
    clickTab(tab::kSigns);
    // Only the two fields still empty remain, and the texts are compared exactly, including the
    // trailing line break.
    EXPECT_EQ(warningsTitled(*messages, "REASON FOR ADMISSON"),
              QStringList{"The following fields are required: \r\n\r\n*HISTORY OF PRESENT ILLNESS\r\n"
                          "*PERTINENT PAST MEDICAL HISTORY\r\n"});
    // Leaving the page also wrote the typed chief complaint through to the admission record.
    EXPECT_EQ(storedAdmission(id, "CHIEFCOMPLAINT").toString(), "FEVER");
}

struct SignsCase {
    QVariantMap stored;
    QStringList warnings;
};

TEST_P(EditorTest, SignsAndSymptomsWarnOfNoneTickedAndOfMissingTexts)
{
    // Each case's columns override a baseline with both boxes unticked. A blank-only others text
    // still counts as missing. PAIN with a site gives no warning.
    const SignsCase cases[] = {
        {{}, {"Required to check atleast one signs/symptoms"}},
        {{{"PAIN", "Y"}}, {"Please input required fields: \r\n\r\n*PAIN\r\n"}},
        {{{"PAIN", "Y"}, {"PERTINENT_OTHERS", "Y"}, {"PERTINENT_OTHERS_STATE", "  "}},
         {"Please input required fields: \r\n\r\n*PAIN\r\n*OTHERS\r\n"}},
        {{{"PAIN", "Y"}, {"PAIN_SITE", "EPIGASTRIC"}}, {}},
    };
    const qint64 id = demo::kAdmittedWithoutSummary;
    open(id);
    for (const SignsCase& c : cases) {
        SCOPED_TRACE(c.stored.keys().join(",").toStdString());
        // The baseline is rebuilt each pass so one case's values never carry into the next.
        QVariantMap columns{{"PAIN", "N"}, {"PAIN_SITE", QVariant()}, {"PERTINENT_OTHERS", "N"},
                            {"PERTINENT_OTHERS_STATE", QVariant()}};
        columns.insert(c.stored);
        setSummary(id, columns);
        reopen(id);
        clickTab(tab::kSigns);
        // Cleared after entering the signs tab, so only the warnings raised on leaving it for exam
        // A are compared.
        messages->clear();
        clickTab(tab::kExamA);
        EXPECT_EQ(warningsTitled(*messages, "PERTINENT SIGNS AND SYMPTOMS"), c.warnings);
    }
}

TEST_P(EditorTest, ExaminationSystemsPassOnTextOrATickedBox)
{
    const qint64 id = demo::kAdmittedDraft;
    QVariantMap tab2 = examCleared(vocab::kTab2Systems);
    tab2.insert("GENAWAKE", "Y");
    tab2.insert("HEENOTH", "ANICTERIC SCLERAE");  // text alone passes
    tab2.insert("CHESTASYM", "Y");
    tab2.insert("CVSTACHY", "Y");                 // no box on the form: does not count
    tab2.insert("SYSTOLIC", "");                  // blank passes, null does not
    tab2.insert("VITALRR", QVariant());
    // Both examination tabs are cleared, so every system fails unless the ticks above make it
    // pass.
    setSummary(id, tab2);
    setSummary(id, examCleared(vocab::kTab3Systems));
    open(id);
    clickTab(tab::kExamA);
    EXPECT_TRUE(isMarkedRequired(screen().cf4Field("SYSTOLIC")));
    messages->clear();
    // Leaving exam A names only CVS, whose only tick has no box on the form. Of the vital signs
    // only the null respiratory rate is reported, because the systolic blank passes.
    clickTab(tab::kExamB);
    EXPECT_EQ(warningsTitled(*messages, "PHYSICAL EXAMINATION"),
              QStringList{"The ff. systems are required and need to have at least one field to be checked:\r\n\r\n"
                          "*CVS\r\n"});
    EXPECT_EQ(warningsTitled(*messages, "PHYSICAL EXAMINATION (A)"),
              QStringList{"Vital Signs have no data for the ff. required fields: \r\n\r\n*RESPIRATORY RATE\r\n"});

    messages->clear();
    // Going back to exam A leaves exam B and checks its four cleared systems. The count below
    // shows no vital-signs warning comes from this direction.
    clickTab(tab::kExamA);
    EXPECT_EQ(warningsTitled(*messages, "PHYSICAL EXAMINATION"),
              QStringList{"The ff. systems are required and need to have at least one field to be checked:\r\n\r\n"
                          "*ABDOMEN\r\n*GU (IE)\r\n*SKIN/EXTREMITIES\r\n*NEURO-EXAM\r\n"});
    EXPECT_EQ(messages->count(MessageKind::Warning), 1);
}

struct PageCase {
    const char* name;
    QString page;
    std::function<void(qint64)> setUp;
    bool passes;
    QStringList warnings;
};

TEST_P(EditorTest, OrdersAndMedicinePagesCheckWhatIsLoaded)
{
    const qint64 id = demo::kWithMedicineRecord;
    // orders and drugs return set-up callbacks that apply the given SET clause to every order or
    // medicine row of the admission.
    const auto orders = [this](const char* set) {
        return [this, set](qint64 admission) {
            exec(QStringLiteral("UPDATE HIS_DOCTORSORDER SET %1 WHERE HOSPITALRECNO = :ID").arg(QLatin1String(set)),
                 {{"ID", admission}});
        };
    };
    const auto drugs = [this](const char* set) {
        return [this, set](qint64 admission) {
            exec(QStringLiteral("UPDATE HIS_PHICDRUGS SET %1 WHERE HOSPID = :ID").arg(QLatin1String(set)),
                 {{"ID", admission}});
        };
    };
    // passes says whether posting reaches its confirmation. In the well-baby case the no-medicine
    // warning is still shown, yet posting is allowed.
    const PageCase cases[] = {
        {"no order", tab::kOrders, orders("CANCELLED = 'Y'"), false, {"No data provided for Doctor's order!"}},
        {"an order not validated", tab::kOrders, orders("CANCELLED = 'N', VALIDATE = CASE WHEN ID % 2 = 0 THEN 'N' ELSE 'Y' END"), false,
         {"There is/are still invalidated Dr's order found! Pls. validate all orders."}},
        {"every order validated", tab::kOrders, orders("CANCELLED = 'N', VALIDATE = 'Y'"), true, {}},
        {"no medicine, no category", tab::kDrugs,
         [&](qint64 admission) {
             drugs("CANCELLED = 'Y'")(admission);
             setSummary(admission, {{"WB", "N"}});
         },
         false, {"No medicine has been generated!"}},
        {"no medicine, well-baby", tab::kDrugs,
         [&](qint64 admission) {
             drugs("CANCELLED = 'Y'")(admission);
             setSummary(admission, {{"WB", "Y"}});
         },
         true, {"No medicine has been generated!"}},
        {"a line without its route", tab::kDrugs, drugs("CANCELLED = 'N', ROUTENAME = NULL"), false, {"Dosage, Frequency and Route must not be empty!"}},
        {"complete lines", tab::kDrugs, drugs("CANCELLED = 'N', FREQNAME = 'OD', ROUTENAME = 'ORAL', DOSSAGE = '1 TAB'"), true, {}},
    };
    for (const PageCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A draft complete but for the page under test (no medicines, "Well-baby").
        makeComplete(id);
        // makeComplete fills every page. Resetting CF4POSTED keeps each case a draft so posting
        // can be tried again.
        setSummary(id, {{"CF4POSTED", "N"}});
        c.setUp(id);
        reopen(id);
        const QString caption = c.page == tab::kOrders ? "COURSE IN THE WARD" : "DRUGS AND MEDICINES";
        // Leaving the page checks what it has loaded.
        clickTab(c.page);
        messages->clear();
        // Leaving for the other of the two pages triggers the check of the page under test.
        clickTab(c.page == tab::kOrders ? tab::kDrugs : tab::kOrders);
        EXPECT_EQ(warningsTitled(*messages, caption), c.warnings);
        EXPECT_EQ(messages->count(MessageKind::Warning), c.warnings.size());
        // Posting checks every page: it asks for confirmation only when they all pass.
        messages->clear();
        // Declining the confirmation keeps the summary unposted even when all pages pass, which
        // the last check confirms.
        messages->answer(false);
        click(screen().box("POST CLINICAL SUMMARY"));
        EXPECT_EQ(warningsTitled(*messages, caption), c.warnings);
        EXPECT_EQ(messages->count(MessageKind::Confirmation), c.passes ? 1 : 0);
        EXPECT_EQ(messages->texts(MessageKind::Warning).contains(
                      "Pls. fill in all required fields! Cannot post CF4 at the moment."),
                  !c.passes);
        EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
    }
}
