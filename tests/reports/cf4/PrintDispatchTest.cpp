// The editor's Print button: the document it shows decides what is prepared and previewed.
#include "Cf4Fixture.h"

#include "MessageRecorder.h"
#include "ReportPreview.h"
#include "ScriptedModals.h"
#include "StoredAdmission.h"

#include <QPrintPreviewWidget>

namespace qor::test {
namespace {

// Empty subclass so TEST_P can bind these tests to Cf4Fixture and run them once per available
// engine; dm, report, addAdmission and insert all come from the fixture.
class PrintDispatch : public Cf4Fixture {};

// Lists the template page name of every page in order, so a test can compare the whole layout the
// printer chose, e.g. {page1, page2} for an ordinary CF4.
QStringList pageNames(const report::ReportDocument& doc)
{
    QStringList names;
    for (int i = 0; i < doc.pageCount(); ++i)
        names << doc.templatePageName(i);
    return names;
}

// True as soon as any placed item on any page contains text as a substring; a document with no
// pages gives false.
bool shows(const report::ReportDocument& doc, const QString& text)
{
    for (int i = 0; i < doc.pageCount(); ++i)
        for (const report::Placed& p : doc.page(i).items)
            if (p.text.contains(text))
                return true;
    return false;
}

TEST_P(PrintDispatch, PrintCf4PreviewsTheCurrentAdmissionWithItsUnsavedEdits)
{
    const qint64 admission = addAdmission();
    ASSERT_TRUE(forms::openStoredAdmission(*dm, admission));
    // The value goes into the editing buffer and is never posted, so only a print that reads the
    // open record, not the stored row, can show it.
    dm->qry_RFA.edit();
    dm->qry_RFA.setValue(QStringLiteral("HISTORYOFPRESENTILLNESS"), QStringLiteral("TYPED BUT NOT SAVED"));

    ScriptedModals modals;
    bool inspected = false;
    // The handler runs while the named preview is open; rejecting the dialog closes it so print()
    // returns and the test goes on.
    modals.expect(QStringLiteral("frp_CF4"), [&](QDialog& dialog) {
        auto& preview = static_cast<report::ReportPreview&>(dialog);
        EXPECT_EQ(pageNames(preview.document()), (QStringList{QStringLiteral("page1"), QStringLiteral("page2")}));
        EXPECT_EQ(preview.view()->pageCount(), 2);
        EXPECT_TRUE(shows(preview.document(), QStringLiteral("TYPED BUT NOT SAVED")));
        EXPECT_TRUE(shows(preview.document(), QStringLiteral("VILLAFUERTE")));
        EXPECT_NE(preview.action(QStringLiteral("Export to PDF")), nullptr);
        inspected = true;
        dialog.reject();
    });
    // Document number 1 is the CF4, as reportNumber("cf4") confirms further down.
    report->print(1, admission);
    EXPECT_TRUE(inspected);
    EXPECT_TRUE(modals.unexpected().isEmpty());
    // Printing leaves the print image it prepared in tb_RFA as exactly one row.
    EXPECT_EQ(dm->tb_RFA.recordCount(), 1) << "printing prepared the print image";
}

// A 109-character admitting diagnosis switches the CF4 to the page3/page4 layout. Printing tall,
// ordinary, tall checks that the layout is chosen anew for each print and not carried over from
// the one before.
TEST_P(PrintDispatch, TheLayoutFollowsEachPrintsDiagnoses)
{
    const qint64 tall = addAdmission({{QStringLiteral("ADMITINGDIAGNOSIS"), QString(109, QLatin1Char('X'))}});
    const qint64 ordinary = addAdmission();
    QStringList printed;
    ScriptedModals modals;
    for (const qint64 admission : {tall, ordinary, tall}) {
        ASSERT_TRUE(forms::openStoredAdmission(*dm, admission));
        modals.expect(QStringLiteral("frp_CF4"), [&](QDialog& dialog) {
            printed << pageNames(static_cast<report::ReportPreview&>(dialog).document()).join(QLatin1Char('+'));
            dialog.reject();
        });
        report->print(1, admission);
    }
    EXPECT_EQ(printed, (QStringList{QStringLiteral("page3+page4"), QStringLiteral("page1+page2"),
                                    QStringLiteral("page3+page4")}));
}

TEST_P(PrintDispatch, EveryDocumentPreviewsItsOwnTemplate)
{
    const qint64 admission = addAdmission();
    ASSERT_TRUE(forms::openStoredAdmission(*dm, admission));
    ScriptedModals modals;
    MessageRecorder messages;
    // Documents are numbered 1 to 8; each must be available, open its own template's dialog, and
    // title the window with its document title and the patient's last name.
    for (int documentNumber = 1; documentNumber <= 8; ++documentNumber) {
        SCOPED_TRACE(documentNumber);
        EXPECT_TRUE(Tf_Report::isAvailable(documentNumber));
        bool shown = false;
        modals.expect(Tf_Report::templateName(documentNumber), [&](QDialog& dialog) {
            auto& preview = static_cast<report::ReportPreview&>(dialog);
            EXPECT_GE(preview.view()->pageCount(), 1);
            EXPECT_TRUE(preview.windowTitle().startsWith(Tf_Report::documentTitle(documentNumber)));
            EXPECT_TRUE(preview.windowTitle().contains(QLatin1String("VILLAFUERTE")));
            shown = true;
            dialog.reject();
        });
        report->print(documentNumber, admission);
        EXPECT_TRUE(shown);
    }
    // No information message appeared during any of the eight prints.
    EXPECT_TRUE(messages.texts(MessageKind::Information).isEmpty());
    EXPECT_TRUE(modals.unexpected().isEmpty());
    EXPECT_EQ(Tf_Report::documentTitle(2), QStringLiteral("Discharge Summary"));
    EXPECT_EQ(Tf_Report::documentTitle(8), QStringLiteral("Refferal Letter"));
    // reportNumber maps a document name to its number and gives 0 for a name it does not know.
    EXPECT_EQ(Tf_Report::reportNumber(QStringLiteral("cf4")), 1);
    EXPECT_EQ(Tf_Report::reportNumber(QStringLiteral("referral-letter")), 8);
    EXPECT_EQ(Tf_Report::reportNumber(QStringLiteral("invoice")), 0);
}

TEST_P(PrintDispatch, TheDischargeSummaryPrintsUnsavedEditsAndKeepsThem)
{
    // A stored summary row plus an unsaved edit of the same field: the preview must show the edit,
    // not the stored text.
    const qint64 admission = addAdmission();
    insert(QStringLiteral("HIS_PHICDISCHARGESUMMARY"),
           {{QStringLiteral("HOSPRECID"), admission}, {QStringLiteral("COURSEINTHEWARD"), QStringLiteral("STORED")}});
    ASSERT_TRUE(forms::openStoredAdmission(*dm, admission));
    dm->qry_DisSum.edit();
    dm->qry_DisSum.setValue(QStringLiteral("COURSEINTHEWARD"), QStringLiteral("TYPED NOT SAVED"));
    ScriptedModals modals;
    bool printed = false;
    modals.expect(QStringLiteral("frp_DS"), [&](QDialog& dialog) {
        printed = shows(static_cast<report::ReportPreview&>(dialog).document(), QStringLiteral("TYPED NOT SAVED"));
        dialog.reject();
    });
    report->print(2, admission);
    EXPECT_TRUE(printed);
    // The preview throws nothing away: the editor goes on with what the user typed.
    EXPECT_TRUE(dm->qry_DisSum.isEditing());
    EXPECT_EQ(dm->qry_DisSum.text(QStringLiteral("COURSEINTHEWARD")), QStringLiteral("TYPED NOT SAVED"));
}

TEST_P(PrintDispatch, TheReferralLetterPrintsTheGivenAdmissionsStoredLetter)
{
    // Each admission gets its own letter, and the other one is opened first, so a print that used
    // whatever was opened earlier would show the wrong letter.
    const qint64 other = addAdmission();
    const qint64 admission = addAdmission();
    insert(QStringLiteral("HIS_REFFERALLETTER"),
           {{QStringLiteral("HOSPRECID"), other}, {QStringLiteral("REFFEREDTO"), QStringLiteral("OTHER PATIENTS DOCTOR")}});
    insert(QStringLiteral("HIS_REFFERALLETTER"),
           {{QStringLiteral("HOSPRECID"), admission}, {QStringLiteral("REFFEREDTO"), QStringLiteral("DR. DIMAANO")}});
    ASSERT_TRUE(forms::openStoredAdmission(*dm, other)); // the list's row, say
    ASSERT_TRUE(forms::openStoredAdmission(*dm, admission));
    ScriptedModals modals;
    QString to;
    modals.expect(QStringLiteral("frp_RefLetter"), [&](QDialog& dialog) {
        const auto& doc = static_cast<report::ReportPreview&>(dialog).document();
        // Substring search: the other letter's recipient text contains the probe, so any trace of
        // it in the document gives "wrong".
        to = shows(doc, QStringLiteral("DR. DIMAANO")) && !shows(doc, QStringLiteral("OTHER PATIENTS")) ? "ok" : "wrong";
        dialog.reject();
    });
    report->print(8, admission);
    EXPECT_EQ(to, QStringLiteral("ok"));
}

// One instantiation per available engine, each test name suffixed by engineLabel.
INSTANTIATE_TEST_SUITE_P(Engines, PrintDispatch, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test
