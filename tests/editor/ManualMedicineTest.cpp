// "Add Medicine" on the "Drugs and Medicine" tab as a doctor uses it: a medicine the pharmacy
// did not charge, a drug the library lacks, and a frequency or route the lists lack.
#include "EditorFixture.h"
#include "Find.h"
#include "MedsScreen.h"
#include "NamedEntryScreen.h"

#include "DatasetGrid.h"
#include "Tf_Freq.h"
#include "Tf_Meds.h"
#include "DiagnosisPanel.h"
#include "Tf_Route.h"
#include "Tf_brwICD.h"
#include "dm1/Tdm_1.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace qor;
using namespace qor::test;

namespace {

// Every query in this file filters on this admission id.
constexpr qint64 kShowcase = demo::kDischargedDraft;

// Scans tb_Drugs in record order and returns the first row whose GENERICDESCRIPTION starts with
// the given text, or -1 when none does. Because it matches a prefix, "*ASCORBIC ACID" finds only
// lines beginning with the asterisk.
int rowOf(const QString& generic)
{
    const MemTable& lines = dm_1->tb_Drugs;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (lines.valueAt(r, "GENERICDESCRIPTION").toString().startsWith(generic))
            return r;
    return -1;
}

// Picks an entry of a list as the user does: the item chosen from the drop-down.
void pick(QComboBox* combo, const QString& text)
{
    // findText matches exactly and case-sensitively by default. The ASSERT returns only from this
    // helper; the calling test goes on.
    const int at = combo->findText(text);
    ASSERT_GE(at, 0) << text.toStdString();
    combo->setCurrentIndex(at);
    // setCurrentIndex alone never emits activated, which Qt sends only for a user's choice.
    // Emitting it by hand runs the handlers that react to a pick.
    emit combo->activated(at);
}

// Focuses the box and selects its text first, so the typed keys replace what is there. For widgets
// that are neither a line edit nor a spin box, the keys are added at the cursor.
void typeInto(QWidget* box, const QString& text)
{
    box->setFocus(Qt::TabFocusReason);
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        spin->selectAll();
    QTest::keyClicks(box, text);
}

void clickButton(QAbstractButton* button)
{
    // A disabled button ignores the click without any error, so the assertion makes that visible
    // and names the button.
    ASSERT_TRUE(button->isEnabled()) << button->objectName().toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class MedicineByHand : public EditorTest {
protected:
    // Messages raised while opening the record and switching tabs are cleared, so each test checks
    // only its own messages.
    void openTab()
    {
        open(kShowcase);
        clickTab(tab::kDrugs);
        messages->clear();
    }
    // Runs one SELECT per listed column for the line with this drug code and returns the values
    // keyed by column name. Only the fixed names above are substituted into the SQL.
    QVariantMap stored(const QString& drugCode) const
    {
        QVariantMap m;
        for (const char* c : {"QTY", "COST", "GENERIC", "FREQNAME", "FREQUENCYID", "ROUTENAME", "ROUTEID", "CANCELLED",
                              "ISMANUAL", "STRENGTH", "FORM", "PACKAGE", "DOSSAGE"})
            m.insert(c, scalar(QStringLiteral("SELECT %1 FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND DRUGCODE = :C")
                                   .arg(QLatin1String(c)),
                               {{"ID", kShowcase}, {"C", drugCode}}));
        return m;
    }
    // Counts every stored line of the admission, whether cancelled or not.
    int storedCount() const
    {
        return scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE HOSPID = :ID", {{"ID", kShowcase}}).toInt();
    }
};

TEST_P(MedicineByHand, AMedicineThePharmacyDidNotChargeJoinsTheUnsavedRecord)
{
    openTab();
    ASSERT_TRUE(screen().button("Add Medicine")->isVisible());
    ASSERT_TRUE(screen().onTab<QLabel>("Drugs and Medicine", "MANUAL DRUGS/MEDS")->isVisible());
    // Generation fills tb_Drugs with four lines and stores none. That is why storedCount must be 1
    // after the added medicine is saved.
    click(screen().button("&Generate Medicine Record")); // generated, not saved
    const int generated = dm_1->tb_Drugs.recordCount();
    ASSERT_EQ(generated, 4);
    // The doctor's unsaved dosage on a generated line.
    MemTable& lines = dm_1->tb_Drugs;
    // An unsaved edit on a generated line; the checks after the dialog show that adding a medicine
    // keeps it.
    lines.setRecNo(rowOf("AMOXICILLIN"));
    lines.edit();
    lines.setValue("DOSAGE", "500MG TID");
    lines.post();
    messages->clear();

    QStringList seen;
    // The script runs when f_Meds is shown modally, which happens inside the click on "Add
    // Medicine" below. seen is captured by reference to carry the filled fields out.
    modals->expect("f_Meds", [&](QDialog& dialog) {
        MedsScreen meds(dialog);
        EXPECT_FALSE(meds.saveGeneric()->isEnabled());
        EXPECT_FALSE(meds.newDrug()->isEnabled());
        EXPECT_EQ(meds.qty()->value(), 1.0);
        // Typing part of a description offers the drug; the library fills the rest.
        typeInto(meds.drug()->lineEdit(), "clopid");
        QAbstractItemView* offered = meds.drug()->completer()->popup();
        EXPECT_TRUE(offered->isVisible());
        EXPECT_EQ(meds.drug()->completer()->currentCompletion(), "CLOPIDOGREL 75 MG TABLET");
        pick(meds.drug(), "CLOPIDOGREL 75 MG TABLET");
        offered->hide();
        // Records what the library filled in after the pick: generic, salt, strength, form, unit,
        // package and cost. These are compared once the dialog has closed.
        seen << meds.generic()->text() << meds.salt()->currentText()
             << meds.strength()->currentText() << meds.form()->currentText()
             << meds.unit()->currentText() << meds.package()->currentText()
             << meds.cost()->text();
        // The quantity accepts a fraction; 0.5 is stored as is.
        typeInto(meds.qty(), "0.5");
        typeInto(meds.cost(), "12.50");
        pick(meds.frequency(), "BID");
        pick(meds.route(), "ORAL");
        // Saving keeps the dialog open with a fresh empty row, as the next checks show, so several
        // medicines can be added in one session.
        clickButton(meds.save());
        // Ready for the next one: an empty row, the dialog still open.
        EXPECT_TRUE(meds.window().isVisible());
        EXPECT_TRUE(dm_1->qry_Drugs.value("DRUGCODE").isNull());
        EXPECT_TRUE(dm_1->qry_Drugs.value("QTY").isNull());
        // Closing ends the modal; control returns to the click that opened it.
        clickButton(meds.close());
    });
    click(screen().button("Add Medicine"));
    // Zero pending scripts proves f_Meds was actually shown. Had it not appeared, its script would
    // still be queued.
    EXPECT_EQ(modals->pendingScripts(), 0);
    EXPECT_FALSE(f_Meds->isVisible());
    // Not stocked: no price until the doctor gave one.
    EXPECT_EQ(seen, (QStringList{"CLOPIDOGREL", "BISULFATE", "75 mg", "TABLET", "mg", "BLISTER PACK OF 10", ""}));
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join(" | ").toStdString();

    const QVariantMap row = stored("CLOPI0001TAB");
    EXPECT_DOUBLE_EQ(row.value("QTY").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(row.value("COST").toDouble(), 12.5);
    EXPECT_EQ(row.value("GENERIC").toString(), "CLOPIDOGREL");
    EXPECT_EQ(row.value("FREQNAME").toString(), "BID");
    EXPECT_FALSE(row.value("FREQUENCYID").isNull());
    EXPECT_EQ(row.value("ROUTENAME").toString(), "ORAL");
    EXPECT_FALSE(row.value("ROUTEID").isNull());
    EXPECT_EQ(row.value("CANCELLED").toString(), "N");
    // The dosage is built from strength and form: "75 mg" + " " + "TABLET" gives "75 mg TABLET".
    EXPECT_EQ(row.value("DOSSAGE").toString(), "75 mg TABLET");
    EXPECT_EQ(row.value("PACKAGE").toString(), "BLISTER PACK OF 10");
    // Only the added medicine is stored; the four generated lines are still unsaved.
    EXPECT_EQ(storedCount(), 1);
    // Every generated line is still on screen, with the typed dosage, and the new one last.
    ASSERT_EQ(lines.recordCount(), generated + 1);
    EXPECT_EQ(lines.valueAt(rowOf("AMOXICILLIN"), "DOSAGE").toString(), "500MG TID");
    EXPECT_GE(rowOf("*ASCORBIC ACID"), 0);
    EXPECT_EQ(lines.valueAt(generated, "GENERICDESCRIPTION").toString(), "CLOPIDOGREL");
    EXPECT_EQ(screen().grid("Drugs and Medicine")->model()->rowCount(), generated + 1);

    // Saving the record afterwards stores the rest without doubling the added line.
    click(screen().button("&Save Medicine Record"));
    // Exactly one stored row for this code: saving the whole record does not insert the
    // already-stored line again.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND DRUGCODE = 'CLOPI0001TAB'",
                     {{"ID", kShowcase}})
                  .toInt(),
              1);
    // The line with INVID 2 stores the dosage typed in memory on the amoxicillin line before the
    // dialog opened.
    EXPECT_EQ(scalar("SELECT DOSSAGE FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND INVID = 2", {{"ID", kShowcase}})
                  .toString(),
              "500MG TID");
}

// Runs every case in one dialog session; each save must raise exactly its own warning and leave
// the dialog open.
TEST_P(MedicineByHand, SavingSaysWhatIsMissing)
{
    openTab();
    click(screen().button("&Generate Medicine Record"));
    messages->clear();
    struct Case {
        const char* drug; // empty: none chosen
        const char* qty;
        const char* cost;
        const char* warning;
    };
    // With a quantity of 0, the quantity warning wins even when the cost is also 0, so quantity is
    // checked first. An empty cost counts as not greater than zero. Paracetamol is already on a
    // generated line, so it is refused as a duplicate.
    const Case cases[] = {
        {"", "1", "5", "Please choose a drug from the Drug Description list!"},
        {"ACETYLSALICYLIC ACID 80 MG TABLET", "0", "5", "Quantity must be greater than zero!"},
        {"ACETYLSALICYLIC ACID 80 MG TABLET", "0", "0", "Quantity must be greater than zero!"},
        {"ACETYLSALICYLIC ACID 80 MG TABLET", "0.5", "0", "Cost must be greater than zero!"},
        {"ACETYLSALICYLIC ACID 80 MG TABLET", "2", "", "Cost must be greater than zero!"},
        {"PARACETAMOL 500 MG TABLET", "1", "3", "Generic already exists!"}, // generated already
    };
    modals->expect("f_Meds", [&](QDialog& dialog) {
        MedsScreen meds(dialog);
        for (const Case& c : cases) {
            messages->clear();
            // Later cases always name a drug, so only the first case runs with nothing picked.
            if (*c.drug)
                pick(meds.drug(), c.drug);
            typeInto(meds.qty(), c.qty);
            // Typing an empty string sends no keys, so this clear is what leaves the cost blank
            // for the fifth case.
            meds.cost()->clear();
            typeInto(meds.cost(), c.cost);
            clickButton(meds.save());
            EXPECT_EQ(messages->texts(MessageKind::Warning), QStringList{c.warning}) << c.drug << " " << c.qty;
            EXPECT_TRUE(meds.window().isVisible());
        }
        QTest::keyClick(&meds.window(), Qt::Key_Escape); // as "&Close"
        EXPECT_FALSE(meds.window().isVisible());
        EXPECT_FALSE(f_Meds->isVisible());
        // Besides closing both windows, Escape must leave no row of qry_Drugs open for editing.
        EXPECT_FALSE(dm_1->qry_Drugs.isEditing());
    });
    click(screen().button("Add Medicine"));
    // Nothing was stored, and the in-memory list still holds only the four generated lines.
    EXPECT_EQ(storedCount(), 0);
    EXPECT_EQ(dm_1->tb_Drugs.recordCount(), 4);
}

TEST_P(MedicineByHand, ADrugTheLibraryLacksIsFiledAndAdded)
{
    openTab();
    QString code;
    modals->expect("f_Meds", [&](QDialog& dialog) {
        MedsScreen meds(dialog);
        // Entering a new drug locks the drug list and the Add button until the entry is saved or
        // cancelled.
        clickButton(meds.add());
        EXPECT_FALSE(meds.drug()->isEnabled());
        EXPECT_FALSE(meds.add()->isEnabled());
        // The leading spaces are dropped: the list shows the name without them.
        typeInto(meds.newDrug(), "  Lagundi syrup 60 mL");
        clickButton(meds.saveGeneric());
        // Reads the code assigned on filing; it is compared after the dialog closes.
        code = dm_1->qry_Drugs.text("DRUGCODE");
        EXPECT_EQ(meds.drug()->currentText(), "Lagundi syrup 60 mL");
        EXPECT_TRUE(meds.drug()->isEnabled());
        EXPECT_FALSE(meds.newDrug()->isEnabled());
        EXPECT_TRUE(meds.newDrug()->text().isEmpty());
        // Only the cost is given; the quantity keeps its default of 1, as checked after the
        // dialog.
        typeInto(meds.cost(), "85");
        clickButton(meds.save());
        // "&Cancel" of the drug entry files nothing.
        clickButton(meds.add());
        typeInto(meds.newDrug(), "SOMETHING ELSE");
        clickButton(meds.cancelNewDrug());
        EXPECT_TRUE(meds.add()->isEnabled());
        EXPECT_FALSE(meds.saveGeneric()->isEnabled());
        clickButton(meds.close());
    });
    click(screen().button("Add Medicine"));
    EXPECT_EQ(code, "LAGUN00000");
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join(" | ").toStdString();
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIB_MEDICINE WHERE ISMANUAL = 'Y'").toInt(), 1);
    const QVariantMap row = stored(code);
    EXPECT_EQ(row.value("GENERIC").toString(), "Lagundi syrup 60 mL");
    EXPECT_EQ(row.value("ISMANUAL").toString(), "Y");
    EXPECT_DOUBLE_EQ(row.value("QTY").toDouble(), 1);
    // text reads the current record, which is the newly added line.
    EXPECT_EQ(dm_1->tb_Drugs.text("GENERICDESCRIPTION"), "Lagundi syrup 60 mL");
}

TEST_P(MedicineByHand, ARouteTheListLacksIsAddedFromTheDialog)
{
    openTab();
    click(screen().button("&Generate Medicine Record"));
    // Snapshots every generated line's route so the end of the test can check that adding a route
    // changed none.
    const QStringList routesOnLines = [] {
        QStringList r;
        for (int i = 0; i < dm_1->tb_Drugs.recordCount(); ++i)
            r << dm_1->tb_Drugs.valueAt(i, "ROUTE").toString();
        return r;
    }();
    // f_Route opens as a nested modal from the addRoute click inside f_Meds; its script is
    // registered below and runs during that click.
    modals->expect("f_Meds", [&](QDialog& dialog) {
        MedsScreen meds(dialog);
        pick(meds.drug(), "ACETYLSALICYLIC ACID 80 MG TABLET");
        clickButton(meds.addRoute());
        // The new route is selected at once, both in the combo and in the dataset row.
        EXPECT_EQ(meds.route()->currentText(), "SUBLINGUAL");
        EXPECT_EQ(dm_1->qry_Drugs.text("ROUTENAME"), "SUBLINGUAL");
        typeInto(meds.cost(), "2");
        clickButton(meds.save());
        clickButton(meds.close());
    });
    modals->expect("f_Route", [](QDialog& dialog) {
        NamedEntryScreen route(dialog);
        EXPECT_EQ(route.window().windowTitle(), "Add Route");
        EXPECT_EQ(route.window().focusWidget(), route.description());
        QTest::keyClicks(route.description(), "sublingual");
        // Lower-case keystrokes show as upper case, so the entry stores names in capitals.
        EXPECT_EQ(route.description()->text(), "SUBLINGUAL");
        clickButton(route.save());
    });
    click(screen().button("Add Medicine"));
    EXPECT_EQ(modals->pendingScripts(), 0);
    const qlonglong id = scalar("SELECT ID FROM INV_ROUTE WHERE NAME = 'SUBLINGUAL'").toLongLong();
    EXPECT_GT(id, 0);
    // The stored line points to the new route's id, not only to its name.
    EXPECT_EQ(stored("ASPIR0001TAB").value("ROUTEID").toLongLong(), id);
    EXPECT_EQ(stored("ASPIR0001TAB").value("ROUTENAME").toString(), "SUBLINGUAL");
    // The record's lines kept their routes.
    for (int i = 0; i < routesOnLines.size(); ++i)
        EXPECT_EQ(dm_1->tb_Drugs.valueAt(i, "ROUTE").toString(), routesOnLines[i]);
}

TEST_P(MedicineByHand, AddingAFrequencyOffersItAndChangesNoLine)
{
    openTab();
    click(screen().button("&Generate Medicine Record"));
    const int line = rowOf("AMOXICILLIN");
    DatasetGrid* medicines = screen().grid("Drugs and Medicine");
    // A line is selected so that a new frequency could wrongly be applied to it; the snapshot
    // below checks that none took it.
    medicines->view()->selectRow(line);
    // Snapshots each line as a "name/id" pair so that a change to either part is caught.
    const QStringList before = [] {
        QStringList r;
        for (int i = 0; i < dm_1->tb_Drugs.recordCount(); ++i)
            r << dm_1->tb_Drugs.valueAt(i, "FREQ").toString() + "/" + dm_1->tb_Drugs.valueAt(i, "FREQID").toString();
        return r;
    }();
    const int frequencies = scalar("SELECT COUNT(*) FROM INV_FREQUENCY").toInt();
    messages->clear();
    // Blank first: refused with a word, the dialog stays; then given a name.
    modals->expect("f_Freq", [&](QDialog& dialog) {
        NamedEntryScreen freq(dialog);
        EXPECT_EQ(freq.window().windowTitle(), "Add Frequency");
        QTest::keyClicks(freq.description(), "   ");
        clickButton(freq.save());
        EXPECT_EQ(messages->texts(MessageKind::Warning), QStringList{"Please enter a frequency."});
        EXPECT_TRUE(freq.window().isVisible());
        freq.description()->clear();
        QTest::keyClicks(freq.description(), "Every 6 hours");
        QTest::keyClick(freq.description(), Qt::Key_Return);
    });
    auto* addFrequency = screen().find<QToolButton>("Add Frequency");
    ASSERT_TRUE(addFrequency && addFrequency->isVisible());
    click(addFrequency);
    const qlonglong id = scalar("SELECT ID FROM INV_FREQUENCY WHERE NAME = 'Every 6 hours'").toLongLong();
    EXPECT_GT(id, 0);
    // The lookup list offers the new frequency without the record being reopened.
    EXPECT_GE(dm_1->brw_Frequency.findRow("NAME", "Every 6 hours"), 0);
    // No line took it: the selected drug keeps its frequency.
    for (int i = 0; i < before.size(); ++i)
        EXPECT_EQ(dm_1->tb_Drugs.valueAt(i, "FREQ").toString() + "/" + dm_1->tb_Drugs.valueAt(i, "FREQID").toString(),
                  before[i]) << i;

    // The user picks it for the line, by typing its start: name and id go on together.
    QTableView* grid = medicines->view();
    grid->setFocus();
    // Puts the current cell on FREQ and opens its editor with F2. Typing "every 6" and Return pick
    // the entry; processEvents lets the edit commit before the checks.
    grid->setCurrentIndex(grid->model()->index(line, medicines->model()->columnOf("FREQ")));
    QTest::keyClick(grid, Qt::Key_F2);
    QTest::keyClicks(QApplication::focusWidget(), "every 6");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(dm_1->tb_Drugs.valueAt(line, "FREQ").toString(), "Every 6 hours");
    EXPECT_EQ(dm_1->tb_Drugs.valueAt(line, "FREQID").toLongLong(), id);
    click(screen().button("&Save Medicine Record"));
    EXPECT_EQ(scalar("SELECT FREQUENCYID FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND FREQNAME = 'Every 6 hours'",
                     {{"ID", kShowcase}})
                  .toLongLong(),
              id);

    // The same name again, in another case, is the same entry; cancelling stores nothing.
    modals->expect("f_Freq", [](QDialog& dialog) {
        QTest::keyClicks(NamedEntryScreen(dialog).description(), "EVERY 6 HOURS");
        clickButton(NamedEntryScreen(dialog).save());
    });
    click(addFrequency);
    // Cancel on Add Route stores nothing, so NASAL never appears in INV_ROUTE.
    modals->expect("f_Route", [](QDialog& dialog) {
        QTest::keyClicks(NamedEntryScreen(dialog).description(), "NASAL");
        clickButton(NamedEntryScreen(dialog).cancel());
    });
    click(screen().find<QToolButton>("Add Route"));
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INV_ROUTE WHERE NAME = 'NASAL'").toInt(), 0);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INV_FREQUENCY").toInt(), frequencies + 1);
}

TEST_P(MedicineByHand, APostedRecordOffersNoAdditions)
{
    open(demo::kWithMedicineRecord);
    clickTab(tab::kDrugs);
    // The casts give the initializer list one common element type, QWidget*.
    for (QWidget* w : {static_cast<QWidget*>(screen().button("Add Medicine")), static_cast<QWidget*>(screen().find<QToolButton>("Add Frequency")),
                       static_cast<QWidget*>(screen().find<QToolButton>("Add Route"))})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
}

TEST_P(MedicineByHand, EveryControlOfTheDialogsIsNamedAfterWhatTheUserSees)
{
    // Buttons, line edits, combos, spin boxes and item views are the controls that must carry a
    // name.
    const auto isControl = [](const QWidget* w) {
        return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
            || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
            || qobject_cast<const QAbstractItemView*>(w);
    };
    for (QWidget* window : {static_cast<QWidget*>(f_Meds), static_cast<QWidget*>(f_Freq),
                            static_cast<QWidget*>(f_Route), static_cast<QWidget*>(f_brwICD),
                            static_cast<QWidget*>(screen().find<QGroupBox>(QStringLiteral("Diagnosis / ICD 10 Code")))}) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Skips Qt's internal widgets, parts inside another control such as a combo's own line
            // edit, combo drop-down lists and completers. Only top-level controls are checked.
            if (!isControl(w) || w->objectName().startsWith(QLatin1String("qt_")) || isControl(w->parentWidget())
                || w->inherits("QComboBoxListView") || w->inherits("QCompleter"))
                continue;
            if (qobject_cast<QAbstractItemView*>(w) && !w->parentWidget()) // a completer's pop-up list
                continue;
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << window->objectName().toStdString() << ": " << w->objectName().toStdString() << " "
                << w->metaObject()->className();
        }
    }
    // Each control keeps its component name and is read out by the caption beside it.
    const auto control = [](QWidget* window, const char* objectName) {
        QWidget* w = window->findChild<QWidget*>(QLatin1String(objectName));
        EXPECT_NE(w, nullptr) << objectName;
        return w;
    };
    // Each accessible name must equal the caption beside the control exactly, punctuation
    // included, as in "Drug Description :".
    const std::pair<QWidget*, const char*> named[] = {
        {control(f_Meds, "cxDBLookupComboBox1"), "Drug Description :"}, {control(f_Meds, "cxDBLookupComboBox4"), "Generic:"},
        {control(f_Meds, "cxLookupComboBox2"), "Strength"},             {control(f_Meds, "cxDBLookupComboBox3"), "Route"},
        {control(f_Meds, "cxButton3"), "Add Frequency"},                {control(f_Meds, "cxButton4"), "Add Route"},
        {control(f_Meds, "cxDBSpinEdit1"), "Qty. :"},                   {control(f_Meds, "cxDBTextEdit1"), "Cost: (Php)"},
        {control(f_Meds, "btnSaveGeneric"), "Save Generic"},            {control(f_Meds, "cxButton2"), "Close"},
        {control(f_Freq, "cxDBTextEdit1"), "Description:"},             {control(f_Route, "btnSave"), "Save"},
        {control(f_brwICD, "cxComboBox1"), "Filter"},                   {control(f_brwICD, "btnOK"), "OK"},
        {screen().find<QToolButton>("Add Frequency"), "Add Frequency"},                {screen().find<QToolButton>("Add Route"), "Add Route"},
        {screen().button("Add Medicine"), "Add Medicine"},                  {screen().find<QToolButton>("Add Diagnosis"), "Add Diagnosis"},
        {screen().find<QToolButton>("Remove Diagnosis"), "Remove Diagnosis"},
    };
    for (const auto& [w, name] : named) {
        if (w) {
            EXPECT_EQ(w->accessibleName(), QLatin1String(name)) << w->objectName().toStdString();
        }
    }
}

// Runs the whole suite once per available database engine, naming each instance by the engine's
// label.
INSTANTIATE_TEST_SUITE_P(Engines, MedicineByHand, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
