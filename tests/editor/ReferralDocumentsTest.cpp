// The referral form and letter in the editor: the opening fills and what a second opening
// keeps, the stamps, the reason for referral, the diagnoses on the form, the letter's copy from
// the CF4, saving after posting and a refused save.
#include "EditorFixture.h"

#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "Binding.h"
#include "DiagnosisPanel.h"
#include "DocumentPreparation.h"
#include "MemTable.h"
#include "NullableDateEdit.h"
#include "Tf_Report.h"
#include "dm1/Tdm_1.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <tuple>

using namespace qor;
using namespace qor::test;

// The controls of the referral form's and letter's tabs, found on their tab by their names as
// the pages name them (the letter's carry "rl_" where the CF4 has a control of that name).
template <typename T>
T* on(QWidget* tab, const char* name)
{
    // A null tab gives null without a search. A control that is not found adds a non-fatal failure
    // naming it and returns null, so the test goes on to report everything else.
    T* control = tab ? tab->findChild<T*>(QLatin1String(name)) : nullptr;
    if (!control)
        ADD_FAILURE() << "no control " << name;
    return control;
}

// Looks up the form tab's controls once for each call of formPage(), and any of them may be null.
// The diagnosis panel is found by its type, as the first DiagnosisPanel under the page, not by
// name.
struct FormControls {
    explicit FormControls(QWidget* page)
        : tab(page), RFDATE(on<NullableDateEdit>(page, "RFDATE")), RFTIME(on<NullableDateEdit>(page, "RFTIME")),
          RHCIRECEIPTDATE(on<NullableDateEdit>(page, "RHCIRECEIPTDATE")),
          RHCIRECEIPTTIME(on<NullableDateEdit>(page, "RHCIRECEIPTTIME")),
          RHCIHCIPHICNO(on<QLineEdit>(page, "RHCIHCIPHICNO")), RHCIHCI(on<QPlainTextEdit>(page, "RHCIHCI")),
          RHCCIADDRESS(on<QPlainTextEdit>(page, "RHCCIADDRESS")),
          RHCIRECIEVINGPHYSCIAN(on<QLineEdit>(page, "RHCIRECIEVINGPHYSCIAN")),
          RHCINURSE(on<QLineEdit>(page, "RHCINURSE")), PIREFERRALREASON(on<QPlainTextEdit>(page, "PIREFERRALREASON")),
          pnlDiagnosis(page ? page->findChild<DiagnosisPanel*>() : nullptr)
    {
    }
    QWidget* tab;
    NullableDateEdit* RFDATE;
    NullableDateEdit* RFTIME;
    NullableDateEdit* RHCIRECEIPTDATE;
    NullableDateEdit* RHCIRECEIPTTIME;
    QLineEdit* RHCIHCIPHICNO;
    QPlainTextEdit* RHCIHCI;
    QPlainTextEdit* RHCCIADDRESS;
    QLineEdit* RHCIRECIEVINGPHYSCIAN;
    QLineEdit* RHCINURSE;
    QPlainTextEdit* PIREFERRALREASON;
    DiagnosisPanel* pnlDiagnosis;
};

// The letter's fields are looked up by their "rl_" names, and the copy button by its own name.
struct LetterControls {
    explicit LetterControls(QWidget* page)
        : tab(page), cxButton20(on<QPushButton>(page, "cxButton20")),
          REFFEREDTO(on<QPlainTextEdit>(page, "rl_REFFEREDTO")),
          REFFEREDADDRESS(on<QPlainTextEdit>(page, "rl_REFFEREDADDRESS")),
          REFFEREDDATE(on<NullableDateEdit>(page, "rl_REFFEREDDATE")),
          PHYSICALEXAMINATION(on<QPlainTextEdit>(page, "rl_PHYSICALEXAMINATION")),
          HISTORYOFPRESENTILLNESS(on<QPlainTextEdit>(page, "rl_HISTORYOFPRESENTILLNESS")),
          COURSEINTHEWARD(on<QPlainTextEdit>(page, "rl_COURSEINTHEWARD")),
          MEDICATIONGIVEN(on<QPlainTextEdit>(page, "rl_MEDICATIONGIVEN")),
          LABORATORYEXAMINATION(on<QPlainTextEdit>(page, "rl_LABORATORYEXAMINATION")),
          FINALDIAGNOSIS(on<QPlainTextEdit>(page, "rl_FINALDIAGNOSIS")),
          LATESTPHYSICALEXAMINATION(on<QPlainTextEdit>(page, "rl_LATESTPHYSICALEXAMINATION")),
          PLANS(on<QPlainTextEdit>(page, "rl_PLANS")), REASONFORREFFERAL(on<QPlainTextEdit>(page, "rl_REASONFORREFFERAL")),
          REFFEREDBY(on<QLineEdit>(page, "rl_REFFEREDBY"))
    {
    }
    QWidget* tab;
    QPushButton* cxButton20;
    QPlainTextEdit* REFFEREDTO;
    QPlainTextEdit* REFFEREDADDRESS;
    NullableDateEdit* REFFEREDDATE;
    QPlainTextEdit* PHYSICALEXAMINATION;
    QPlainTextEdit* HISTORYOFPRESENTILLNESS;
    QPlainTextEdit* COURSEINTHEWARD;
    QPlainTextEdit* MEDICATIONGIVEN;
    QPlainTextEdit* LABORATORYEXAMINATION;
    QPlainTextEdit* FINALDIAGNOSIS;
    QPlainTextEdit* LATESTPHYSICALEXAMINATION;
    QPlainTextEdit* PLANS;
    QPlainTextEdit* REASONFORREFFERAL;
    QLineEdit* REFFEREDBY;
};

class ReferralDocuments : public EditorTest {
protected:
    // Reads one column of the admission's referral form. The ORDER BY ID in row() puts the row
    // with the lowest id first, which is the row the two-forms test expects the editor to edit.
    QVariant form(const QString& column, qint64 id) const { return row("HIS_REFFERALFORM", column, id); }
    QVariant letter(const QString& column, qint64 id) const { return row("HIS_REFFERALLETTER", column, id); }
    QVariant row(const char* table, const QString& column, qint64 id) const
    {
        // The table name is spliced into the SQL text and only the admission id is bound, so
        // callers pass only the fixed table names used here.
        return scalar(QStringLiteral("SELECT %1 FROM %2 WHERE HOSPRECID = :ID ORDER BY ID").arg(column, QLatin1String(table)),
                      {{QStringLiteral("ID"), id}});
    }
    int rows(const char* table, qint64 id) const
    {
        // Counts every row for the admission, so a save that inserts a second row instead of
        // updating shows up here.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE HOSPRECID = :ID").arg(QLatin1String(table)),
                      {{QStringLiteral("ID"), id}})
            .toInt();
    }
    // Deletes both documents so that each test starts from an admission with no stored referral.
    // Tests that loop call it again on every pass.
    void noReferral(qint64 id) const
    {
        for (const char* table : {"HIS_REFFERALFORM", "HIS_REFFERALLETTER"})
            exec(QStringLiteral("DELETE FROM %1 WHERE HOSPRECID = :ID").arg(QLatin1String(table)), {{"ID", id}});
    }
    void typeInto(QWidget* control, const QString& text)
    {
        // Types the text and then calls leave(); the tests use this pair before saving or reading
        // back.
        type(control, text);
        leave();
    }
    void retype(QWidget* control, const QString& text)
    {
        // Selecting everything first makes the typed text replace a prefilled value instead of
        // adding to it. Other control types are typed into as they are.
        if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
            memo->selectAll();
        else if (auto* line = qobject_cast<QLineEdit*>(control))
            line->selectAll();
        typeInto(control, text);
    }
    // Each call builds fresh lookups from the tab's current page.
    FormControls formPage() const { return FormControls(screen().tabPage(tab::kReferralForm)); }
    LetterControls letterPage() const { return LetterControls(screen().tabPage(tab::kReferralLetter)); }
    // Uses the server's date, the value the form's RFDATE is expected to be prefilled with.
    QDate serverToday() const { return dm_1->serverNow().date(); }
};

TEST_P(ReferralDocuments, FirstOpeningPrefillsTheFormAndItsFirstSaveStampsItsCreation)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    // With no stored form, opening the form prefills it.
    noReferral(id);
    open(id);
    // Choosing through the referral menu switches the tab and renames the Print button after the
    // document.
    screen().chooseReferral("Refferal Form");
    EXPECT_EQ(screen().shownDocument(), "Refferal Form");
    EXPECT_EQ(screen().currentTab(), tab::kReferralForm);
    EXPECT_EQ(screen().printButton()->text(), "Print Refferal Form");

    const Dataset& shown = dm_1->qry_refForm;
    // Prefilled values come from the admission and the company list with surrounding spaces
    // trimmed. The receiving physician comes from the "QOR" combo.
    EXPECT_EQ(shown.text("PIPATIENTNAME"), dm_1->brw_IpdAdmission.text("PATNAME").trimmed());
    EXPECT_EQ(shown.text("RFHCI"), scalar("SELECT NAME FROM SYS_COMPANYLIST WHERE ID = 1").toString().trimmed());
    EXPECT_EQ(shown.text("RFATNDNGPHYSICIAN"), dm_1->brw_IpdAdmission.text("ATNDGPHYSNAME").trimmed());
    EXPECT_EQ(shown.text("RHCIRECIEVINGPHYSCIAN"), screen().combo("QOR")->currentText().trimmed());
    EXPECT_EQ(formPage().RFDATE->value().toDate(), serverToday());
    EXPECT_FALSE(formPage().RFTIME->value().isNull());
    // Prefilling alone inserts nothing; the form reaches the table only when it is saved.
    EXPECT_EQ(rows("HIS_REFFERALFORM", id), 0); // stored only by a save

    click(screen().button("&Save"));
    // The first save inserts one row with CREATEDBY 1, a creation stamp and no update stamp.
    ASSERT_EQ(rows("HIS_REFFERALFORM", id), 1);
    EXPECT_EQ(form("CREATEDBY", id).toInt(), 1);
    const QVariant created = form("CREATEDDATETIME", id);
    EXPECT_FALSE(created.isNull());
    EXPECT_TRUE(form("UPDATEDDATETIME", id).isNull());
    EXPECT_EQ(form("PIPATIENTNAME", id).toString(), shown.text("PIPATIENTNAME"));

    // A second save updates that same row: there is still one row, the creation stamp is
    // unchanged, and UPDATEDBY and the update time are now set.
    click(screen().button("&Save"));
    EXPECT_EQ(rows("HIS_REFFERALFORM", id), 1);
    EXPECT_EQ(form("CREATEDDATETIME", id), created); // set once
    EXPECT_EQ(form("UPDATEDBY", id).toInt(), 1);
    EXPECT_FALSE(form("UPDATEDDATETIME", id).isNull());
    EXPECT_TRUE(messages->texts(MessageKind::Error).isEmpty()) << messages->texts().join("|").toStdString();
}

TEST_P(ReferralDocuments, ASecondOpeningKeepsTheReceivingPhysicianAndTheDateButRefreshesThePatient)
{
    const qint64 id = demo::kAdmittedDraft;
    noReferral(id);
    open(id);
    screen().chooseReferral("Refferal Form");
    retype(formPage().RHCIRECIEVINGPHYSCIAN, "DR. LIM");
    click(screen().button("&Save"));
    ASSERT_EQ(form("RHCIRECIEVINGPHYSCIAN", id).toString(), "DR. LIM");
    // Days later, with the patient's name corrected in the hospital system.
    exec("UPDATE HIS_REFFERALFORM SET RFDATE = :D WHERE HOSPRECID = :ID",
         {{"D", QDateTime(QDate(2020, 1, 2), QTime(0, 0))}, {"ID", id}});
    // Moves the stored date back and changes the patient's surname directly in the database, as if
    // a later day had come.
    exec("UPDATE HIS_HOSPITALRECORD SET LASTNAME = 'CORRECTED' WHERE ID = :ID", {{"ID", id}});

    // On reopening, the stored receiving physician and date win over the prefill, while the
    // patient's name is read afresh.
    reopen(id);
    screen().chooseReferral("Refferal Form");
    EXPECT_EQ(formPage().RHCIRECIEVINGPHYSCIAN->text(), "DR. LIM");
    EXPECT_EQ(formPage().RFDATE->value().toDate(), QDate(2020, 1, 2));
    EXPECT_TRUE(dm_1->qry_refForm.text("PIPATIENTNAME").contains("CORRECTED"));
    // The save writes the refreshed name into the single existing row and keeps the stored
    // physician.
    click(screen().button("&Save"));
    EXPECT_TRUE(form("PIPATIENTNAME", id).toString().contains("CORRECTED"));
    EXPECT_EQ(form("RHCIRECIEVINGPHYSCIAN", id).toString(), "DR. LIM");
    EXPECT_EQ(rows("HIS_REFFERALFORM", id), 1);
}

TEST_P(ReferralDocuments, WithTwoStoredFormsTheFirstIsEditedAndTheOtherLeftAsItWas)
{
    const qint64 id = demo::kAdmittedDraft;
    noReferral(id);
    open(id);
    screen().chooseReferral("Refferal Form");
    retype(formPage().RHCIRECIEVINGPHYSCIAN, "DR. FIRST");
    click(screen().button("&Save"));
    ASSERT_EQ(rows("HIS_REFFERALFORM", id), 1);
    // A second row, as another program may have left it.
    const qlonglong second = insert(dm_1->db_1, "HIS_REFFERALFORM",
                                    {{"HOSPRECID", id}, {"RHCIRECIEVINGPHYSCIAN", "DR. SECOND"},
                                     {"PIREFERRALREASON", "FOR DIALYSIS"}});

    // With two rows stored, the editor shows the one saved first, which has the lower id.
    reopen(id);
    screen().chooseReferral("Refferal Form");
    EXPECT_EQ(formPage().RHCIRECIEVINGPHYSCIAN->text(), "DR. FIRST");
    retype(formPage().RHCIRECIEVINGPHYSCIAN, "DR. CHANGED");
    // The save changes only the row shown. The count stays at 2 and the other row's values remain
    // as inserted.
    click(screen().button("&Save"));
    EXPECT_EQ(form("RHCIRECIEVINGPHYSCIAN", id).toString(), "DR. CHANGED");
    EXPECT_EQ(rows("HIS_REFFERALFORM", id), 2);
    const auto secondRow = [&](const char* column) {
        return scalar(QStringLiteral("SELECT %1 FROM HIS_REFFERALFORM WHERE ID = :ID").arg(QLatin1String(column)),
                      {{"ID", second}});
    };
    EXPECT_EQ(secondRow("RHCIRECIEVINGPHYSCIAN").toString().trimmed(), "DR. SECOND");
    EXPECT_EQ(secondRow("PIREFERRALREASON").toString(), "FOR DIALYSIS");
    // A server may return an updated row after the others: the lowest id still comes first.
    reopen(id);
    screen().chooseReferral("Refferal Form");
    EXPECT_EQ(formPage().RHCIRECIEVINGPHYSCIAN->text(), "DR. CHANGED");
}

TEST_P(ReferralDocuments, LookingAtTheFormAndClosingStoresNothing)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    noReferral(id);
    open(id);
    screen().chooseReferral("Refferal Form");
    messages->clear();
    // Closing after only looking hides the editor without any prompt or message and stores no
    // form.
    click(screen().button("&Close"));
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();
    EXPECT_EQ(rows("HIS_REFFERALFORM", id), 0);
}

TEST_P(ReferralDocuments, TheReasonForReferralIsStoredShownAgainAndPrinted)
{
    const qint64 id = demo::kAdmittedDraft;
    noReferral(id);
    open(id);
    screen().chooseReferral("Refferal Form");
    EXPECT_EQ(formPage().PIREFERRALREASON->accessibleName(), "Reason for referral / transfer");
    // The reason is found by its accessible name first and then typed, saved and checked in the
    // table.
    typeInto(formPage().PIREFERRALREASON, "FOR HEMODIALYSIS");
    click(screen().button("&Save"));
    EXPECT_EQ(form("PIREFERRALREASON", id).toString(), "FOR HEMODIALYSIS");

    reopen(id);
    screen().chooseReferral("Refferal Form");
    EXPECT_EQ(formPage().PIREFERRALREASON->toPlainText(), "FOR HEMODIALYSIS");
    // forms::refForm fills f_Report->tb_refForm for printing, and the reason appears there under
    // the column REASONFORREFFERAL.
    forms::refForm(*dm_1, f_Report->tb_refForm);
    EXPECT_EQ(f_Report->tb_refForm.text("REASONFORREFFERAL"), "FOR HEMODIALYSIS");
}

TEST_P(ReferralDocuments, TheAdmissionsDiagnosesAreListedOnTheForm)
{
    const qint64 id = demo::kAdmittedDraft;
    // Cancels the admission's existing ICD rows so that only the two inserted below are live.
    exec("UPDATE HIS_ICDRECORD SET CANCELLED = 'Y' WHERE HOSPITALRECORDID = :ID", {{"ID", id}});
    for (auto [code, description] : {std::pair{"A00", "CHOLERA"}, std::pair{"B01", "VARICELLA"}})
        insert(dm_1->db_1, "HIS_ICDRECORD",
               {{"HOSPITALRECORDID", id}, {"ICDID", 1}, {"CODE", code}, {"DESCRIPTION", description}, {"CANCELLED", "N"}});
    open(id);
    screen().chooseReferral("Refferal Form");
    DiagnosisPanel* panel = formPage().pnlDiagnosis;
    // The panel found by type on the form tab is the group box the user sees under the caption
    // "Diagnosis / ICD 10 Code".
    EXPECT_EQ(panel, screen().find<QGroupBox>(QStringLiteral("Diagnosis / ICD 10 Code")));
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(panel->cxGridDBTableView2->model()->rowCount(), 2);
    forms::refForm(*dm_1, f_Report->tb_refForm);
    // In the print table each code and each description is preceded by CR LF and a space, so both
    // texts begin with a line break: two codes give "\r\n A00\r\n B01".
    EXPECT_EQ(f_Report->tb_refForm.text("ICD10CODE"), "\r\n A00\r\n B01");
    EXPECT_EQ(f_Report->tb_refForm.text("DIAGNOSIS"), "\r\n CHOLERA\r\n VARICELLA");
}

// "Copy Info from CF4": the examination with every checked finding, one medicine a line, CR LF
// line breaks; nothing stored before the save, and a visit to a memo rewrites nothing.
TEST_P(ReferralDocuments, CopyFromTheCf4ComposesTheLetter)
{
    // Each case sets the three HEENT flags and gives the HEENT line the copy should write: with
    // icteric and pale checked, both findings joined by ", "; with only normal checked,
    // "Essentially Normal".
    const struct {
        QVariantMap summary;
        const char* heent;
    } cases[] = {
        {{{"HEENTEN", "N"}, {"HEENTICTERIC", "Y"}, {"HEENTPALE", "Y"}}, "Heen: Icteric Sclerae, Pale Conjuctivae"},
        {{{"HEENTEN", "Y"}, {"HEENTICTERIC", "N"}, {"HEENTPALE", "N"}}, "Heen: Essentially Normal"},
    };
    const qint64 id = demo::kAdmittedDraft;
    for (const auto& c : cases) {
        noReferral(id);
        // Clears the other HEENT findings so that only the case's own flags shape the HEENT line.
        exec("UPDATE HIS_PHICCF4 SET HEENABNORMALPR = 'N', HEENCERVICALLYMP = 'N', HEENDRYMUCUS = 'N', "
             "HEENSUNKENFON = 'N', HEENTSUNKENEB = 'N', HEENOTH = NULL WHERE HOSPITALRECORDID = :ID",
             {{"ID", id}});
        setSummary(id, c.summary);
        open(id);
        // The table is reloaded and given three unsaved lines. The expected medicines are exactly
        // these three lines, so the copy reads this table and not only what is stored.
        MemTable& drugs = dm_1->tb_Drugs; // three lines not saved yet
        drugs.close();
        drugs.open();
        drugs.appendRow({{"GENERICDESCRIPTION", "PARACETAMOL"}, {"QTY", 10.0}, {"DOSAGE", "500MG"}, {"FREQ", "Q4H"}, {"ROUTE", "ORAL"}});
        drugs.appendRow({{"GENERICDESCRIPTION", "CEFTRIAXONE"}, {"QTY", 4.0}, {"DOSAGE", "1G"}, {"FREQ", "Q12H"}, {"ROUTE", "IV"}});
        drugs.appendRow({{"GENERICDESCRIPTION", "OMEPRAZOLE"}, {"QTY", 7.0}, {"DOSAGE", "40MG"}, {"FREQ", "OD"}, {"ROUTE", "ORAL"}});
        screen().chooseReferral("Refferal Letter");
        EXPECT_EQ(screen().currentTab(), tab::kReferralLetter);

        messages->clear();
        // A No to the prompt leaves the letter untouched; the medicines memo stays empty.
        messages->answer(false);
        click(letterPage().cxButton20);
        EXPECT_EQ(messages->texts(), QStringList{"Copy into from CF4?"});
        EXPECT_TRUE(letterPage().MEDICATIONGIVEN->toPlainText().isEmpty());

        messages->answer(true);
        click(letterPage().cxButton20);
        const Dataset& shown = dm_1->qry_refLetter;
        // The examination splits at CR LF into 9 pieces, and the HEENT line is the third.
        const QStringList exam = shown.text("PHYSICALEXAMINATION").split("\r\n");
        ASSERT_EQ(exam.size(), 9) << shown.text("PHYSICALEXAMINATION").toStdString();
        EXPECT_EQ(exam[2], QLatin1String(c.heent));
        // Each medicine is written as "name qty dosage, freq, route", with 10.0 written as 10, and
        // lines are joined by CR LF with no break at the end.
        EXPECT_EQ(shown.text("MEDICATIONGIVEN"), "PARACETAMOL 10 500MG, Q4H, ORAL\r\nCEFTRIAXONE 4 1G, Q12H, IV\r\n"
                                                 "OMEPRAZOLE 7 40MG, OD, ORAL");
        EXPECT_EQ(shown.text("FINALDIAGNOSIS"), dm_1->brw_IpdAdmission.text("PRINCIPALDIAGNOSIS").trimmed());
        // Three medicines separated by two CR LF pairs show in the memo as two line breaks.
        EXPECT_EQ(letterPage().MEDICATIONGIVEN->toPlainText().count('\n'), 2);
        // The copy changes only what is shown and stores nothing until the save.
        EXPECT_EQ(rows("HIS_REFFERALLETTER", id), 0);

        // Typing nothing into the examination and leaving it must not rewrite the memo: the stored
        // text equals the copied text, with its 8 CR LF pairs for 9 lines.
        type(letterPage().PHYSICALEXAMINATION, QString());
        leave();
        click(screen().button("&Save"));
        const QString stored = letter("PHYSICALEXAMINATION", id).toString();
        EXPECT_EQ(stored, shown.text("PHYSICALEXAMINATION"));
        EXPECT_FALSE(stored.contains(QChar(30)));
        EXPECT_EQ(stored.count("\r\n"), 8);
        EXPECT_EQ(letter("MEDICATIONGIVEN", id).toString().count("\r\n"), 2);
        // The letter's HOSPNO is stored as the admission id written as text.
        EXPECT_EQ(letter("HOSPNO", id).toString(), QString::number(id));
        // Hiding the editor lets the next case's open() start again from the database.
        f_RFA->hide();
    }
}

// The referral documents stay open to changes after posting, and are stamped as they are saved.
TEST_P(ReferralDocuments, APostedSummaryStillLetsTheLetterBeSaved)
{
    const qint64 id = demo::kDischargedPosted;
    noReferral(id);
    open(id);
    screen().chooseReferral("Refferal Letter");
    // After posting, the letter stays editable and the copy button stays enabled.
    EXPECT_FALSE(letterPage().REFFEREDTO->isReadOnly());
    EXPECT_TRUE(letterPage().cxButton20->isEnabled());
    typeInto(letterPage().REFFEREDTO, "PROVINCIAL HOSPITAL");
    messages->clear();
    click(screen().button("&Save"));
    // The first save inserts the letter and reports "Saved successfully".
    EXPECT_EQ(messages->texts(MessageKind::Information), QStringList{"Saved successfully"});
    EXPECT_EQ(letter("REFFEREDTO", id).toString(), "PROVINCIAL HOSPITAL");
    EXPECT_EQ(letter("CREATEDBY", id).toInt(), 1);
    // The second save updates the same row: UPDATEDBY and the update time are set and there is
    // still one row.
    retype(letterPage().PLANS, "TRANSFER");
    click(screen().button("&Save"));
    EXPECT_EQ(letter("PLANS", id).toString(), "TRANSFER");
    EXPECT_EQ(letter("UPDATEDBY", id).toInt(), 1);
    EXPECT_FALSE(letter("UPDATEDDATETIME", id).isNull());
    EXPECT_EQ(rows("HIS_REFFERALLETTER", id), 1);
}

// A database that refuses the letter: the error says so, nothing claims success, what was typed
// stays, and the next save stores it once.
TEST_P(ReferralDocuments, ARefusedSaveKeepsTheLetterForTheNextTry)
{
    const qint64 id = demo::kAdmittedDraft;
    noReferral(id);
    // Installs a trigger that makes the database raise an error when a letter whose PLANS contains
    // "REFUSE" is inserted. SQLite uses RAISE(ABORT) in the trigger, while the other engine needs
    // a plpgsql function and a row trigger that calls it.
    if (db->engineCase().engine == Engine::Sqlite) {
        execDirect(dm_1->db_1, "CREATE TRIGGER QOR_TEST_REFUSE BEFORE INSERT ON HIS_REFFERALLETTER "
                               "WHEN NEW.PLANS LIKE '%REFUSE%' BEGIN SELECT RAISE(ABORT, 'REFUSED BY THE SERVER'); END");
    } else {
        execDirect(dm_1->db_1, "CREATE FUNCTION qor_test_refuse() RETURNS trigger LANGUAGE plpgsql AS $body$ BEGIN "
                               "IF NEW.plans LIKE '%REFUSE%' THEN RAISE EXCEPTION 'REFUSED BY THE SERVER'; END IF; "
                               "RETURN NEW; END $body$");
        execDirect(dm_1->db_1, "CREATE TRIGGER qor_test_refuse BEFORE INSERT ON his_refferalletter "
                               "FOR EACH ROW EXECUTE FUNCTION qor_test_refuse()");
    }
    open(id);
    screen().chooseReferral("Refferal Letter");
    typeInto(letterPage().PLANS, "REFUSE");
    messages->clear();
    click(screen().button("&Save"));
    const QStringList errors = messages->texts(MessageKind::Error);
    // The refusal gives exactly one error naming the letter and no success message, and no row is
    // stored.
    ASSERT_EQ(errors.size(), 1) << messages->texts().join("|").toStdString();
    EXPECT_TRUE(errors[0].contains("The referral letter was not saved.")) << errors[0].toStdString();
    EXPECT_FALSE(messages->texts(MessageKind::Information).contains("Updated successfully"));
    EXPECT_EQ(rows("HIS_REFFERALLETTER", id), 0);
    // The typed text stays, and the dataset is still in edit, so a second save can post the same
    // edit.
    EXPECT_EQ(letterPage().PLANS->toPlainText(), "REFUSE");
    EXPECT_TRUE(dm_1->qry_refLetter.isEditing());

    // Without "REFUSE" the trigger lets the insert through, and the letter is stored once, with
    // its creation stamp.
    retype(letterPage().PLANS, "TRANSFER");
    click(screen().button("&Save"));
    EXPECT_EQ(rows("HIS_REFFERALLETTER", id), 1);
    EXPECT_EQ(letter("PLANS", id).toString(), "TRANSFER");
    EXPECT_EQ(letter("CREATEDBY", id).toInt(), 1);
}

// Each referral control carries the caption a user sees, and the keyboard walks the letter in
// screen order.
TEST_P(ReferralDocuments, ControlsAreNamedAndWalkedInScreenOrder)
{
    open(demo::kAdmittedDraft);
    screen().chooseReferral("Refferal Letter");
    const LetterControls l = letterPage();
    const std::pair<QWidget*, const char*> letterControls[] = {
        {l.cxButton20, "Copy Info from CF4"},
        {l.REFFEREDTO, "Reffered To"},
        {l.REFFEREDADDRESS, "Address"},
        {l.REFFEREDDATE, "Reffered Date"},
        {l.PHYSICALEXAMINATION, "Physical Examination"},
        {l.HISTORYOFPRESENTILLNESS, "History of Present Illness"},
        {l.COURSEINTHEWARD, "Course in the ward"},
        {l.MEDICATIONGIVEN, "Medicines Given"},
        {l.LABORATORYEXAMINATION, "Laboratory Physical Examination"},
        {l.FINALDIAGNOSIS, "Final Diagnosis"},
        {l.LATESTPHYSICALEXAMINATION, "Latest Physical Examination"},
        {l.PLANS, "Plans"},
        {l.REASONFORREFFERAL, "Reason for Refferal"},
        {l.REFFEREDBY, "Reffered By"},
    };
    for (size_t i = 0; i < std::size(letterControls); ++i) {
        const auto& [control, name] = letterControls[i];
        EXPECT_EQ(control->accessibleName(), QLatin1String(name));
        if (i + 1 < std::size(letterControls)) {
            // Walks the focus chain, skipping widgets that take no tab focus and those inside the
            // current control, such as an editor's own inner widgets.
            QWidget* next = control->nextInFocusChain();
            while (next && (!(next->focusPolicy() & Qt::TabFocus) || control->isAncestorOf(next)))
                next = next->nextInFocusChain();
            QWidget* expected = letterControls[i + 1].first;
            // The next stop may be the expected control itself or a widget inside it.
            EXPECT_TRUE(next == expected || expected->isAncestorOf(next)) << name;
        }
    }

    screen().chooseReferral("Refferal Form");
    const FormControls f = formPage();
    const std::pair<QWidget*, const char*> formControls[] = {
        {f.RFDATE, "Date and Time of Reffered"},
        {f.RFTIME, "Date and Time of Reffered, time"},
        {f.RHCIRECEIPTDATE, "Date and Time of Receipt"},
        {f.RHCIRECEIPTTIME, "Date and Time of Receipt, time"},
        {f.RHCIHCIPHICNO, "PhilHealth Accreditation No of HCI"},
        {f.RHCIHCI, "Name of Health Care Institution"},
        {f.RHCCIADDRESS, "Address of HCI"},
        {f.RHCIRECIEVINGPHYSCIAN, "Name of Receiving Physician"},
        {f.RHCINURSE, "Name of Nurse on Duty"},
        {f.PIREFERRALREASON, "Reason for referral / transfer"},
    };
    // On the form only names and visibility are checked, not the tab order.
    for (const auto& [control, name] : formControls) {
        EXPECT_EQ(control->accessibleName(), QLatin1String(name));
        EXPECT_TRUE(control->isVisible()) << name;
    }
}

// A control is found by its name: no two bound controls of the editor share one.
TEST_P(ReferralDocuments, EveryBoundControlHasItsOwnName)
{
    open(demo::kAdmittedDraft);
    QHash<QString, int> names;
    // Counts the bound widgets by object name; a name counted twice would make a lookup by name
    // ambiguous.
    for (QWidget* w : f_RFA->findChildren<QWidget*>())
        if (bindingOf(w))
            ++names[w->objectName()];
    // More than 100 names shows that the search found the editor's bound controls, so the loop
    // below is not checking an empty set.
    EXPECT_GT(names.size(), 100);
    for (auto it = names.cbegin(); it != names.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // The letter's copy carries the "rl_" prefix, so a lookup by the plain name finds the CF4's
    // memo.
    EXPECT_EQ(f_RFA->findChild<QPlainTextEdit*>("HISTORYOFPRESENTILLNESS"), screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS"));
}

namespace {

// What each bound control of a document's tabs shows, by the control's name.
QMap<QString, QString> onScreen(QWidget* tab)
{
    // Maps the name of each bound control to the text it shows. Unbound widgets and other kinds of
    // widgets are skipped, so two maps compare only these controls.
    QMap<QString, QString> shown;
    for (QWidget* w : tab->findChildren<QWidget*>()) {
        if (!bindingOf(w))
            continue;
        if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
            shown.insert(w->objectName(), memo->toPlainText());
        else if (auto* line = qobject_cast<QLineEdit*>(w))
            shown.insert(w->objectName(), line->text());
        else if (auto* box = qobject_cast<QAbstractSpinBox*>(w))
            shown.insert(w->objectName(), box->text());
        else if (auto* combo = qobject_cast<QComboBox*>(w))
            shown.insert(w->objectName(), combo->currentText());
    }
    return shown;
}

// The CF4's HEENT and chest findings cleared, so that a test ticks only its own.
const QVariantMap kNoHeentOrChestFinding{
    {"HEENTEN", "N"},       {"HEENTICTERIC", "N"},     {"HEENABNORMALPR", "N"},   {"HEENTPALE", "N"},
    {"HEENCERVICALLYMP", "N"}, {"HEENTSUNKENEB", "N"}, {"HEENDRYMUCUS", "N"},     {"HEENSUNKENFON", "N"},
    {"HEENOTH", QVariant()}, {"CHESTEN", "N"},          {"CHESTLUMPS", "N"},       {"CHESTASYM", "N"},
    {"CHESTRALES", "N"},    {"CHESTDECREASEDBS", "N"}, {"CHESTINTER", "N"},       {"CHESTWHEEZING", "N"},
    {"CHESOTHERS", QVariant()},
};

} // namespace

// A doctor refers an admitted patient: the form reached through the "Refferal" menu, the
// receiving side filled, the letter composed from the CF4 and completed by hand, saved; the
// editor put away and the admission opened again shows both documents as they were left.
TEST_P(ReferralDocuments, ADoctorRefersAPatientAndFindsBothDocumentsAsLeftOnReopening)
{
    const qint64 id = demo::kAdmittedDraft;
    noReferral(id);
    // The CF4: history, examination findings, vital signs; the admission's diagnosis, two
    // orders and two medicines on record.
    setSummary(id, kNoHeentOrChestFinding);
    setSummary(id, {{"HISTORYOFPRESENTILLNESS", "BODY WEAKNESS AND LEG SWELLING FOR 2 WEEKS"},
                    {"GENAWAKE", "Y"}, {"GENALTEREDSENSORIUM", "N"}, {"GENALTEREDSENSORIUMTXT", QVariant()},
                    {"SYSTOLIC", "160"}, {"DIALOTIC", "100"}, {"VITALHR", "96"}, {"VITALRR", "22"}, {"VITALTEMP", "37.2"},
                    {"HEENTPALE", "Y"}, {"HEENOTH", "DRY LIPS"}, {"CHESTRALES", "Y"}, {"CHESTWHEEZING", "Y"}});
    // The principal diagnosis becomes the letter's final diagnosis after the copy.
    exec("UPDATE HIS_HOSPITALRECORD SET PRINCIPALDIAGNOSIS = 'CHRONIC KIDNEY DISEASE STAGE 5' WHERE ID = :ID", {{"ID", id}});
    // Cancels the admission's existing orders and, further on, its drugs, so that only the rows
    // inserted here are live.
    exec("UPDATE HIS_DOCTORSORDER SET CANCELLED = 'Y' WHERE HOSPITALRECNO = :ID", {{"ID", id}});
    const std::pair<QDateTime, const char*> orders[] = {
        {QDateTime(QDate(2024, 3, 4), QTime(8, 15)), "CBC, SERUM CREATININE, POTASSIUM"},
        {QDateTime(QDate(2024, 3, 5), QTime(14, 0)), "FUROSEMIDE 40 MG IV NOW; REFER TO NEPHROLOGY"},
    };
    for (const auto& [at, text] : orders)
        insert(dm_1->db_1, "HIS_DOCTORSORDER",
               {{"HOSPITALRECNO", id}, {"DATEORDERED", at}, {"DOCTORSORDER", text}, {"VALIDATE", "Y"},
                {"EXCLUDE", "N"}, {"CANCELLED", "N"}});
    exec("UPDATE HIS_PHICDRUGS SET CANCELLED = 'Y' WHERE HOSPID = :ID", {{"ID", id}});
    for (auto [generic, qty, dose, freq, route] :
         {std::tuple{"FUROSEMIDE", 3.0, "40MG", "OD", "IV"}, std::tuple{"AMLODIPINE", 7.0, "10MG", "OD", "ORAL"}})
        insert(dm_1->db_1, "HIS_PHICDRUGS",
               {{"HOSPID", id}, {"GENERIC", generic}, {"DRUGDESCRIPTION", generic}, {"QTY", qty}, {"DOSSAGE", dose},
                {"FREQNAME", freq}, {"ROUTENAME", route}, {"ISMANUAL", "Y"}, {"CANCELLED", "N"}});

    open(id);
    screen().chooseReferral("Refferal Form");
    ASSERT_EQ(screen().currentTab(), tab::kReferralForm);
    const FormControls f = formPage();
    // These entries stay unsaved in the form until the switch to the letter and the save below.
    typeInto(f.RHCIHCI, "EASTERN REGIONAL MEDICAL CENTER");
    typeInto(f.RHCCIADDRESS, "1 HOSPITAL ROAD, TACLOBAN CITY");
    retype(f.RHCIRECIEVINGPHYSCIAN, "DR. MARIA SANTOS");
    typeInto(f.RHCINURSE, "NURSE ANA REYES");
    typeInto(f.PIREFERRALREASON, "FOR HEMODIALYSIS; NO NEPHROLOGIST ON STAFF");

    // Going on to the letter writes the form.
    screen().chooseReferral("Refferal Letter");
    ASSERT_EQ(screen().currentTab(), tab::kReferralLetter);
    const LetterControls l = letterPage();
    messages->clear();
    messages->answer(true);
    click(l.cxButton20);
    EXPECT_EQ(messages->texts(), QStringList{"Copy into from CF4?"});
    // The memo shows a single line break for each stored CR LF. Only the opening lines are
    // checked, because more lines follow them.
    const QString exam = "General Survey: Awake and Alert\n"
                         "Vital Signs BP: 160/100 HR: 96 RR: 22 TEMP: 37.2\n"
                         "Heen: Pale Conjuctivae, DRY LIPS\n"
                         "Chest/Lungs: Rales/crackles/rhonchi, Wheezes\n";
    // Each order is written as its date, month first with "-", on one line, then its text on the
    // next, and every line ends with a break.
    const QString course = "03/04/2024-\nCBC, SERUM CREATININE, POTASSIUM\n"
                           "03/05/2024-\nFUROSEMIDE 40 MG IV NOW; REFER TO NEPHROLOGY\n";
    // A quantity of 3.0 is written as 3, and the last medicine has no break after it.
    const QString medicines = "FUROSEMIDE 3 40MG, OD, IV\nAMLODIPINE 7 10MG, OD, ORAL";
    EXPECT_TRUE(l.PHYSICALEXAMINATION->toPlainText().startsWith(exam)) << l.PHYSICALEXAMINATION->toPlainText().toStdString();
    EXPECT_EQ(l.COURSEINTHEWARD->toPlainText(), course);
    EXPECT_EQ(l.MEDICATIONGIVEN->toPlainText(), medicines);
    typeInto(l.REFFEREDTO, "DR. MARIA SANTOS, NEPHROLOGY");
    typeInto(l.LABORATORYEXAMINATION, "CREATININE 9.8 MG/DL; POTASSIUM 6.1");
    typeInto(l.PLANS, "HEMODIALYSIS");
    typeInto(l.REFFEREDBY, "DR. JUAN CRUZ");
    messages->clear();
    click(screen().button("&Save"));
    EXPECT_TRUE(messages->texts(MessageKind::Error).isEmpty()) << messages->texts().join("|").toStdString();

    // Takes a snapshot of what each tab shows after the save, including the dates it stamped,
    // which must not be empty. The reopened editor must show exactly this again.
    const QMap<QString, QString> formLeft = onScreen(f.tab), letterLeft = onScreen(l.tab);
    EXPECT_FALSE(formLeft.value(f.RFDATE->objectName()).isEmpty());
    EXPECT_FALSE(letterLeft.value(l.REFFEREDDATE->objectName()).isEmpty());
    // After the reopen there is one row of each document, so the write on switching tabs and the
    // later save did not produce a duplicate.
    reopen(id);
    EXPECT_EQ(rows("HIS_REFFERALFORM", id), 1);
    EXPECT_EQ(rows("HIS_REFFERALLETTER", id), 1);

    screen().chooseReferral("Refferal Form");
    // The control pointers taken before the reopen are used again, so the test relies on the same
    // widgets still being there after reopen().
    EXPECT_EQ(f.RHCIHCI->toPlainText(), "EASTERN REGIONAL MEDICAL CENTER");
    EXPECT_EQ(f.RHCCIADDRESS->toPlainText(), "1 HOSPITAL ROAD, TACLOBAN CITY");
    EXPECT_EQ(f.RHCIRECIEVINGPHYSCIAN->text(), "DR. MARIA SANTOS");
    EXPECT_EQ(f.RHCINURSE->text(), "NURSE ANA REYES");
    EXPECT_EQ(f.PIREFERRALREASON->toPlainText(), "FOR HEMODIALYSIS; NO NEPHROLOGIST ON STAFF");
    EXPECT_EQ(onScreen(f.tab), formLeft);

    screen().chooseReferral("Refferal Letter");
    EXPECT_EQ(l.REFFEREDTO->toPlainText(), "DR. MARIA SANTOS, NEPHROLOGY");
    EXPECT_EQ(l.HISTORYOFPRESENTILLNESS->toPlainText(), "BODY WEAKNESS AND LEG SWELLING FOR 2 WEEKS");
    EXPECT_TRUE(l.PHYSICALEXAMINATION->toPlainText().startsWith(exam)) << l.PHYSICALEXAMINATION->toPlainText().toStdString();
    EXPECT_EQ(l.COURSEINTHEWARD->toPlainText(), course);
    EXPECT_EQ(l.MEDICATIONGIVEN->toPlainText(), medicines);
    EXPECT_EQ(l.FINALDIAGNOSIS->toPlainText(), "CHRONIC KIDNEY DISEASE STAGE 5");
    EXPECT_EQ(l.LABORATORYEXAMINATION->toPlainText(), "CREATININE 9.8 MG/DL; POTASSIUM 6.1");
    EXPECT_EQ(l.PLANS->toPlainText(), "HEMODIALYSIS");
    EXPECT_EQ(l.REFFEREDBY->text(), "DR. JUAN CRUZ");
    EXPECT_EQ(onScreen(l.tab), letterLeft);
}

// The course in the ward the copy writes is the admission's live orders, validated or not, in
// the order they were written, each under its date; a course typed by hand survives a No, and
// a Yes replaces it only when there are orders to replace it with.
TEST_P(ReferralDocuments, TheCopiedCourseInTheWardIsTheAdmissionsOrdersUnderTheirDates)
{
    // With orders, a Yes replaces the course typed by hand. Without orders, the typed course is
    // kept.
    const struct {
        bool withOrders;
        const char* course;
    } cases[] = {
        {true, "01/20/2024-\nADMIT TO MEDICINE WARD\n01/19/2024-\nIVF PNSS 1 L FOR 8 HOURS\n"
               "01/21/2024-\nREFER TO SURGERY FOR APPENDECTOMY\n"},
        {false, "IMPROVED AFTER ANTIBIOTICS"},
    };
    const qint64 id = demo::kAdmittedWithoutSummary;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.withOrders ? "with orders" : "without orders");
        noReferral(id);
        // Removes every order, so the case without orders has none at all.
        exec("DELETE FROM HIS_DOCTORSORDER WHERE HOSPITALRECNO = :ID", {{"ID", id}});
        // The list follows the order of writing and not of date, so the earlier-dated second order
        // comes second. An order late at night still falls under its own day, and the cancelled
        // one is left out.
        if (c.withOrders) {
            // Written in this order; the second is dated earlier, the third late at night, and
            // a cancelled one never counts.
            const std::tuple<QDateTime, const char*, const char*, const char*> orders[] = {
                {QDateTime(QDate(2024, 1, 20), QTime(9, 0)), "ADMIT TO MEDICINE WARD", "Y", "N"},
                {QDateTime(QDate(2024, 1, 19), QTime(22, 0)), "IVF PNSS 1 L FOR 8 HOURS", "N", "N"},
                {QDateTime(QDate(2024, 1, 20), QTime(10, 0)), "CANCELLED: CEFTRIAXONE 1 G IV", "Y", "Y"},
                {QDateTime(QDate(2024, 1, 21), QTime(23, 45)), "REFER TO SURGERY FOR APPENDECTOMY", "N", "N"},
            };
            for (const auto& [at, text, validated, cancelled] : orders)
                insert(dm_1->db_1, "HIS_DOCTORSORDER",
                       {{"HOSPITALRECNO", id}, {"DATEORDERED", at}, {"DOCTORSORDER", text}, {"VALIDATE", validated},
                        {"EXCLUDE", "N"}, {"CANCELLED", cancelled}});
        }
        open(id);
        screen().chooseReferral("Refferal Letter");
        QPlainTextEdit* course = letterPage().COURSEINTHEWARD;
        typeInto(course, "IMPROVED AFTER ANTIBIOTICS");

        // A No keeps the course that was typed by hand.
        messages->answer(false);
        click(letterPage().cxButton20);
        EXPECT_EQ(course->toPlainText(), "IMPROVED AFTER ANTIBIOTICS");

        messages->answer(true);
        click(letterPage().cxButton20);
        EXPECT_EQ(course->toPlainText(), QLatin1String(c.course));
        click(screen().button("&Save"));
        // The memo's line breaks are stored as CR LF.
        EXPECT_EQ(letter("COURSEINTHEWARD", id).toString(), QString::fromLatin1(c.course).replace("\n", "\r\n"));
        f_RFA->hide();
    }
}

// Runs the suite once for each available engine, named by engineLabel.
INSTANTIATE_TEST_SUITE_P(Engines, ReferralDocuments, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
