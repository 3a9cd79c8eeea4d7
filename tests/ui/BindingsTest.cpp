/*
 * Checks how bind() ties input widgets to a field of a MemTable and keeps both sides in step. Each
 * test adds controls to the fixture's window and binds them. It drives them with simulated clicks
 * and keys, then reads the table's value and state or what the control shows. The fixture holds a
 * two-row table and a two-row lookup table for the combo test. The first row has values, the
 * second leaves most fields null, and the cursor starts on the first row. Writes are expected only
 * on a control's own finishing event (a click, Return, leaving, or a post), while the program's
 * own changes only refresh the control.
 */
#include "Binding.h"
#include "MemTable.h"
#include "MessageRecorder.h"
#include "NullableDateEdit.h"
#include "UiTest.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

namespace {

// LOCKED is wrapped by fRO, and the cursor test expects its line edit to be read-only.
FieldList summaryFields()
{
    return {fId(), fStr("NAME", 10), fMemo("NOTES"), fFix("FLAG", 1), fTs("LMP"), fInt("QTY"),
            fInt("PHYSID"), fStr("KIND", 1), fRO(fStr("LOCKED", 10))};
}

class Bindings : public ::testing::Test {
protected:
    Bindings() : table("tb_Summary", summaryFields(), true), physicians("brw_Phys", {fInt("PFID"), fStr("NAME", 40)}, true)
    {
        table.appendRow({{"NAME", "first"}, {"FLAG", "Y"}, {"QTY", 3}, {"PHYSID", 2}, {"KIND", "A"}});
        // The second row stores explicit nulls for FLAG and PHYSID; the check box, combo and radio
        // tests step onto it with next().
        table.appendRow({{"NAME", "second"}, {"FLAG", QVariant()}, {"PHYSID", QVariant()}});
        // Bound controls show the current row, so every test starts from the first row.
        table.first();
        physicians.appendRow({{"PFID", 1}, {"NAME", "DR. CRUZ"}});
        physicians.appendRow({{"PFID", 2}, {"NAME", "DR. SANTOS"}});
        w.activate();
    }

    // Declared first, so it is constructed before the tables and the window and destroyed after
    // them.
    MessageRecorder recorder;
    MemTable table;
    MemTable physicians;
    test::Window w;
};

} // namespace

TEST_F(Bindings, CheckBoxShowsOnlyYAsChecked)
{
    struct Case {
        QVariant stored;
        bool checked;
    };
    // Only an exact upper-case Y counts as checked; lower-case y, other letters and null all show
    // unchecked.
    const Case cases[] = {{"Y", true}, {"N", false}, {QVariant(), false}, {"y", false}, {"P", false}};
    auto* box = w.add(new QCheckBox("Asthma"));
    bind(box, table, "FLAG");
    for (const auto& c : cases) {
        // Each value goes in through edit, setValue and post, so the box is refreshed by a program
        // change rather than by a click.
        table.edit();
        table.setValue("FLAG", c.stored);
        table.post();
        EXPECT_EQ(box->isChecked(), c.checked) << c.stored.toString().toStdString();
    }
}

TEST_F(Bindings, CheckBoxWritesYAndNAtOnce)
{
    auto* box = w.add(new QCheckBox("Asthma"));
    int changes = 0;
    BindOptions options;
    options.onChange = [&] { ++changes; };
    bind(box, table, "FLAG", options);
    // Starting from null shows that the first click writes Y rather than toggling an unset value.
    table.next(); // the row whose flag is null
    EXPECT_FALSE(box->isChecked());

    // A click opens an edit and writes at once, without waiting for focus to leave, and each click
    // runs onChange once.
    test::Window::click(box);
    EXPECT_EQ(table.state(), Dataset::State::Edit);
    EXPECT_EQ(table.value("FLAG"), "Y");
    test::Window::click(box);
    EXPECT_EQ(table.value("FLAG"), "N");
    EXPECT_EQ(changes, 2);

    table.setValue("FLAG", "Y"); // the program's own change shows without running the rule
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(changes, 2);
}

TEST_F(Bindings, MemoIsWrittenWhenTheUserLeavesIt)
{
    auto* memo = w.add(new QPlainTextEdit);
    int exits = 0, changes = 0;
    BindOptions options;
    options.onExit = [&] { ++exits; };
    options.onChange = [&] { ++changes; };
    bind(memo, table, "NOTES", options);

    test::Window::enter(memo);
    QTest::keyClicks(memo, "Fever for 3 days");
    // Typing alone writes nothing and leaves the table in Browse; the memo's text is held until
    // focus leaves.
    EXPECT_TRUE(table.isNull("NOTES"));
    EXPECT_EQ(table.state(), Dataset::State::Browse);

    // Leaving writes the text, which opens an edit, and runs onExit and onChange once each.
    w.leave();
    EXPECT_EQ(table.value("NOTES"), "Fever for 3 days");
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(changes, 1);

    // Posting first makes the second visit start in Browse, so any write would show up as a change
    // of state.
    table.post();
    test::Window::enter(memo);
    w.leave(); // nothing typed: nothing written, the exit rule still runs
    EXPECT_EQ(table.state(), Dataset::State::Browse);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(Bindings, LineEditUpperCasesAndKeepsToItsLength)
{
    struct Case {
        BindOptions options;
        const char* typed;
        const char* stored;
    };
    BindOptions upper;
    upper.upperCase = true;
    // Copied from upper so both the upper-case and the length options apply together.
    BindOptions upperFour = upper;
    upperFour.maxLength = 4;
    // In the last case no maxLength is set, so 13 typed characters are cut to 10, the size NAME
    // has in summaryFields.
    const Case cases[] = {
        {{}, "abc", "abc"},
        {upper, "abc", "ABC"},
        {upperFour, "abcdef", "ABCD"},
        {{}, "0123456789xyz", "0123456789"}, // the field's own size
    };
    for (const auto& c : cases) {
        auto* edit = w.add(new QLineEdit);
        bind(edit, table, "NAME", c.options);
        test::Window::enter(edit);
        // selectAll makes the typed text replace the stored name instead of being added to it.
        edit->selectAll();
        QTest::keyClicks(edit, c.typed);
        // Return commits the line edit without leaving it.
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(table.value("NAME"), c.stored) << c.typed;
        // cancel drops the written value so each case starts again from the stored first row; the
        // edit is deleted so the next one is the only one bound.
        table.cancel();
        delete edit;
    }
}

TEST_F(Bindings, MemoKeepsToItsLimitAndCase)
{
    auto* memo = w.add(new QPlainTextEdit);
    BindOptions options;
    options.upperCase = true;
    options.maxLength = 5;
    bind(memo, table, "NOTES", options);
    test::Window::enter(memo);
    // Of seven typed letters only five are kept, upper-cased as they are typed, with the cursor
    // after the last one kept.
    QTest::keyClicks(memo, "abcdefg");
    EXPECT_EQ(memo->toPlainText(), "ABCDE");
    EXPECT_EQ(memo->textCursor().position(), 5);
    w.leave();
    EXPECT_EQ(table.value("NOTES"), "ABCDE");
}

// Lines typed into a memo are stored with CR LF, the hospital system's memo line break; a stored
// text is shown as lines and is not rewritten by a visit, whatever its lines end with; and a
// limited column counts a line break as the two characters it stores.
TEST_F(Bindings, MemoLinesAreStoredWithCrLf)
{
    auto* memo = w.add(new QPlainTextEdit);
    bind(memo, table, "NOTES");
    test::Window::enter(memo);
    QTest::keyClicks(memo, "CBC");
    // Return in the memo starts a new line, which is stored as CR LF.
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "IVF");
    w.leave();
    EXPECT_EQ(table.value("NOTES"), "CBC\r\nIVF");
    table.post();

    // Both forms show as the same two lines, and entering and leaving without typing must leave
    // the LF-only value as LF-only.
    for (const char* stored : {"A\r\nB", "A\nB"}) {
        table.edit();
        table.setValue("NOTES", QLatin1String(stored));
        table.post();
        EXPECT_EQ(memo->toPlainText(), "A\nB");
        test::Window::enter(memo);
        w.leave();
        EXPECT_EQ(table.state(), Dataset::State::Browse) << stored; // nothing written
        EXPECT_EQ(table.value("NOTES"), QLatin1String(stored));
    }

    auto* limited = w.add(new QPlainTextEdit);
    BindOptions five;
    five.maxLength = 5;
    bind(limited, table, "NOTES", five);
    table.edit();
    // Clearing the field inside an edit gives the limited memo an empty start.
    table.setValue("NOTES", QVariant());
    test::Window::enter(limited);
    // AB plus the line break use 4 of the 5 allowed characters (A, B, CR, LF), so of CDE only C
    // fits.
    QTest::keyClicks(limited, "AB");
    QTest::keyClick(limited, Qt::Key_Return);
    QTest::keyClicks(limited, "CDE");
    EXPECT_EQ(limited->toPlainText(), "AB\nC");
    w.leave();
    EXPECT_EQ(table.value("NOTES"), "AB\r\nC");
}

TEST_F(Bindings, ControlsFollowTheCursorAndTheState)
{
    auto* name = w.add(new QLineEdit);
    auto* flag = w.add(new QCheckBox("Flag"));
    auto* locked = w.add(new QLineEdit);
    bind(name, table, "NAME");
    bind(flag, table, "FLAG");
    bind(locked, table, "LOCKED");
    EXPECT_EQ(name->text(), "first");
    EXPECT_TRUE(flag->isChecked());
    EXPECT_TRUE(locked->isReadOnly());

    // Moving the cursor refreshes every bound control to the new row.
    table.next();
    EXPECT_EQ(name->text(), "second");
    EXPECT_FALSE(flag->isChecked());

    // With the table closed the test expects an empty, read-only line edit and a disabled check
    // box; reopening restores both.
    table.close();
    EXPECT_EQ(name->text(), "");
    EXPECT_TRUE(name->isReadOnly());
    EXPECT_FALSE(flag->isEnabled());

    table.open();
    EXPECT_FALSE(name->isReadOnly());
    EXPECT_TRUE(flag->isEnabled());
}

TEST_F(Bindings, TypingIntoAnEmptyDatasetStartsARow)
{
    // Has no rows, so the typed text has no row to go into.
    MemTable empty("tb_Empty", summaryFields(), true);
    auto* name = w.add(new QLineEdit);
    bind(name, empty, "NAME");
    test::Window::enter(name);
    QTest::keyClicks(name, "new");
    w.leave();
    // Leaving starts an insert rather than an edit, since there was no row to edit.
    EXPECT_EQ(empty.state(), Dataset::State::Insert);
    EXPECT_EQ(empty.value("NAME"), "new");
    EXPECT_EQ(name->text(), "new");
}

TEST_F(Bindings, PendingEditsAreCommittedBeforeASave)
{
    auto* name = w.add(new QLineEdit);
    bind(name, table, "NAME");
    test::Window::enter(name);
    name->selectAll();
    QTest::keyClicks(name, "typed");
    // The typed text stays in the control until commitPendingEdits flushes it into the row.
    EXPECT_EQ(table.value("NAME"), "first");
    commitPendingEdits(&w);
    EXPECT_EQ(table.value("NAME"), "typed");
}

TEST_F(Bindings, PostingTheRowTakesTheTextStillBeingTyped)
{
    auto* notes = w.add(new QPlainTextEdit);
    bind(notes, table, "NOTES");
    table.edit();
    test::Window::enter(notes);
    QTest::keyClicks(notes, "still typing");
    // post() is expected to pull the memo's unwritten text into the row while the focus is still
    // inside the memo.
    table.post(); // a save started from a toolbar button, the focus still in the memo
    EXPECT_EQ(table.value("NOTES"), "still typing");
}

TEST_F(Bindings, LookupComboShowsTheNameAndWritesTheKey)
{
    auto* combo = w.add(new QComboBox);
    int changes = 0, exits = 0;
    BindOptions options;
    options.onChange = [&] { ++changes; };
    options.onExit = [&] { ++exits; };
    // The combo lists the lookup's NAME values and writes the chosen row's PFID into PHYSID.
    bind(combo, table, "PHYSID", {&physicians, "PFID", "NAME"}, options);
    ASSERT_EQ(combo->count(), 2);
    // PHYSID 2 on the first row shows the entry whose PFID is 2.
    EXPECT_EQ(combo->currentText(), "DR. SANTOS");

    table.next(); // no physician
    // A null key shows no selection (index -1) rather than the first entry.
    EXPECT_EQ(combo->currentIndex(), -1);

    test::Window::enter(combo);
    // Down from no selection picks index 0, PFID 1. The pick writes at once and runs onChange,
    // while onExit waits until focus leaves.
    QTest::keyClick(combo, Qt::Key_Down); // the user picks the first physician
    EXPECT_EQ(table.value("PHYSID"), 1);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(exits, 0);
    w.leave();
    EXPECT_EQ(exits, 1);

    // Appending to the lookup refills the combo; the second row now holds PHYSID 1, so the
    // refreshed text is the first entry.
    physicians.appendRow({{"PFID", 3}, {"NAME", "DR. REYES"}});
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->currentText(), "DR. CRUZ");
}

TEST_F(Bindings, DateEditIsEmptyForNullAndWritesOnLeaving)
{
    auto* lmp = w.add(new NullableDateEdit);
    bind(lmp, table, "LMP");
    // A null LMP shows as an empty date box rather than a default date.
    EXPECT_TRUE(lmp->isNull());
    EXPECT_EQ(lmp->text().trimmed(), "");

    table.edit();
    table.setValue("LMP", QDateTime(QDate(2024, 2, 9), QTime(0, 0)));
    table.post();
    EXPECT_EQ(lmp->value(), QDate(2024, 2, 9));
    EXPECT_EQ(lmp->text(), "02/09/2024");

    test::Window::enter(lmp);
    // A value set while focused is held until leaving, so the stored date has not changed yet.
    lmp->setValue(QDate(2024, 3, 1)); // as the calendar would
    EXPECT_EQ(table.value("LMP").toDateTime().date(), QDate(2024, 2, 9));
    w.leave();
    // The date is stored as a timestamp at midnight.
    EXPECT_EQ(table.value("LMP").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));

    test::Window::enter(lmp);
    lmp->selectAll();
    // Clearing the text makes the control null, and leaving then writes null to the field.
    QTest::keyClick(lmp, Qt::Key_Delete);
    EXPECT_TRUE(lmp->isNull());
    w.leave();
    EXPECT_TRUE(table.isNull("LMP"));
}

TEST_F(Bindings, SpinBoxWritesEachFinishedChange)
{
    auto* qty = w.add(new QSpinBox);
    bind(qty, table, "QTY");
    EXPECT_EQ(qty->value(), 3);
    // stepUp counts as a finished change, so QTY goes from 3 to 4 without leaving the box.
    qty->stepUp();
    EXPECT_EQ(table.value("QTY"), 4);
}

TEST_F(Bindings, RadioGroupMapsButtonsToStoredValues)
{
    auto* a = w.add(new QRadioButton("Admitted"));
    auto* d = w.add(new QRadioButton("Discharged"));
    auto* group = new QButtonGroup(&w);
    group->addButton(a);
    group->addButton(d);
    // Buttons map by their order in the list: the first to A, the second to D.
    bind(group, table, "KIND", {"A", "D"});
    EXPECT_TRUE(a->isChecked());

    test::Window::click(d);
    EXPECT_EQ(table.value("KIND"), "D");

    table.post();
    // The second row has no KIND, so neither button is left checked.
    table.next(); // KIND null: nothing checked
    EXPECT_FALSE(a->isChecked());
    EXPECT_FALSE(d->isChecked());
}

TEST_F(Bindings, AControlDestroyedWhileBeingTypedInWritesNothing)
{
    // Destroying a control that has the focus moves the focus away from what is left of it;
    // its binding must neither write the half-typed text nor call the control back.
    auto* edit = w.add(new QLineEdit);
    auto* memo = w.add(new QPlainTextEdit);
    bind(edit, table, "NAME");
    bind(memo, table, "NOTES");
    // The casts give the initializer list a single element type.
    for (QWidget* control : {static_cast<QWidget*>(edit), static_cast<QWidget*>(memo)}) {
        test::Window::enter(control);
        QTest::keyClicks(control, "half typed");
        delete control;
        EXPECT_EQ(table.value("NAME"), "first");
        EXPECT_TRUE(table.value("NOTES").isNull());
        EXPECT_EQ(table.state(), Dataset::State::Browse);
    }
}

TEST_F(Bindings, DetachedBindingsNeitherShowNorWrite)
{
    auto* edit = w.add(new QLineEdit);
    bind(edit, table, "NAME");
    test::Window::enter(edit);
    edit->selectAll();
    QTest::keyClicks(edit, "typed");
    // After detaching, neither commitPendingEdits nor leaving writes the typed text, and moving
    // the cursor no longer refreshes the edit.
    detachBindings(&w);
    EXPECT_FALSE(bindingOf(edit)->isAttached());
    commitPendingEdits(&w);
    w.leave();
    EXPECT_EQ(table.value("NAME"), "first");
    table.next();
    EXPECT_EQ(edit->text(), "typed"); // no longer follows the cursor
}
