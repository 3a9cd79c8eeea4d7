// The shell's windows as a new user meets them: sign-in guarded against guessing and
// cancelled users, the password change by keyboard, the list's filters, unposting by the
// Menu, the Users window and the update command.
#include "AppFixture.h"
#include "Find.h"
#include "SignInScreen.h"

#include "AppStyle.h"
#include "StartupRules.h"
#include "Tf_Login.h"
#include "Tf_Main.h"
#include "Tf_Users.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// These texts are compared exactly with what the shell shows, so any change to the wording of a
// message must be copied here.
const QString kRefused = QStringLiteral("Please try again. User Name and Password are case sensitive.");
const QString kNotValid = QStringLiteral("User and password not valid.");
const QString kChanged = QStringLiteral("You have successfully changed your password.");
const QString kMismatch = QStringLiteral("Confirm password does not match. Please enter again.");

// Fills both boxes through SignInScreen, then presses the key in the password box: Return submits
// the sign-in, and F3 asks for the password change, as the tests below show.
void tryPassword(QDialog& d, const QString& user, const QString& password, Qt::Key key = Qt::Key_Return)
{
    const SignInScreen screen(d);
    screen.type(user, password);
    QTest::keyClick(screen.password(), key);
}

} // namespace

// Runs once per database engine (see INSTANTIATE_TEST_SUITE_P at the end) and adds helpers to read
// a stored password, script the start-up sign-in and seed a month of admissions.
class ShellWindows : public AppOnEngine {
protected:
    // Reads the column directly with a bound parameter; trimmed so padding around the stored value
    // does not spoil the comparison with plain strings.
    QString storedPassword(const char* login)
    {
        return valueOf(QStringLiteral("SELECT LOGINPASSWORD FROM USERADMIN WHERE LOGINNAME = :L"),
                       {{QStringLiteral("L"), QLatin1String(login)}})
            .toString()
            .trimmed();
    }

    // Runs `inDialog` in the start-up's sign-in dialog, then signs in as ADMIN.
    void atSignIn(const std::function<void(QDialog&)>& inDialog)
    {
        // [=] copies the std::function, because the expectation runs later, when startUp() shows
        // the dialog. Messages from inDialog are cleared before the ADMIN sign-in, so the test
        // body sees only what happens after start-up.
        modals.expect(QStringLiteral("f_Login"), [=](QDialog& d) {
            inDialog(d);
            messages.clear();
            tryPassword(d, QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        });
        // Must come after modals.expect, since startUp() opens the sign-in dialog that the
        // expectation answers.
        startUp();
    }

    // Admissions of March 2019 (one posted, one still admitted) and the list on that month.
    void marchList(const char* user, const char* password)
    {
        // 7200 is admitted on 4 March and discharged on 8 March, then given a summary and marked
        // posted, so it only lists under Discharged; 7201 has no discharge date, so it lists under
        // Admitted.
        insertAdmission(7200, QStringLiteral("AQUINO"), QStringLiteral("LIZA"), at(2019, 3, 4), at(2019, 3, 8));
        insertSummary(7200, QStringLiteral("Y"));
        // Marks the record posted by user 1, which the Unpost tests need.
        db().exec(QStringLiteral("UPDATE HIS_HOSPITALRECORD SET CF4POSTED = 'Y', CF4POSTEDBY = 1 WHERE ID = 7200"));
        insertAdmission(7201, QStringLiteral("DIMAGIBA"), QStringLiteral("NOEL"), at(2019, 3, 5));
        // Signing in only after seeding lets the first search see both admissions.
        startAs(QLatin1String(user), QLatin1String(password));
        f_Main->show();
        f_Main->activateWindow();
        // Later key clicks and focus checks need the window to be active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(f_Main));
        // The status starts at Admitted, so this range filters on the admission date; setting it
        // searches without any button.
        named<QDateEdit>(f_Main, QStringLiteral("Date Admitted"))->setDate(QDate(2019, 3, 1));
        named<QDateEdit>(f_Main, QStringLiteral("to"))->setDate(QDate(2019, 3, 31));
        ASSERT_EQ(listedIds(), (std::set<qlonglong>{7201})); // the dates searched at once
        // Later assertions on messages then see only what the test itself causes.
        messages.clear();
    }
};

TEST_P(ShellWindows, ACancelledUserCanChangeNoPassword)
{
    atSignIn([&](QDialog& d) {
        // F3 for a cancelled user gets the plain "not valid" refusal and opens no change dialog.
        tryPassword(d, QStringLiteral("FORMER"), QStringLiteral("former123"), Qt::Key_F3);
        EXPECT_EQ(messages.texts(), QStringList{kNotValid});
        EXPECT_EQ(modals.shown().count(QStringLiteral("f_ChangePassword")), 0);
    });
    // Checked after startUp() returns, once the ADMIN sign-in has finished; the cancelled user's
    // password is unchanged.
    EXPECT_EQ(storedPassword("FORMER"), QStringLiteral("former123"));
}

TEST_P(ShellWindows, RepeatedFailuresForOneNameWaitAndSaySo)
{
    atSignIn([&](QDialog& d) {
        // Three wrong passwords for DOCTOR each get the ordinary refusal; the hold starts from the
        // fourth attempt.
        for (int i = 0; i < 3; ++i) {
            messages.clear();
            tryPassword(d, QStringLiteral("DOCTOR"), QStringLiteral("guess%1").arg(i));
            EXPECT_EQ(messages.texts(), QStringList{kRefused}) << i;
        }
        // The right password now waits too, or a guesser would learn it was right.
        messages.clear();
        // Typed in lower case, yet still held, so the failures are counted for the name regardless
        // of case.
        tryPassword(d, QStringLiteral("doctor"), QStringLiteral("doctor123"));
        // Exactly one message, the wait, and not the refusal as well.
        ASSERT_EQ(messages.shown().size(), 1);
        EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Too many failed attempts: try again in ")))
            << messages.last().text.toStdString();
        EXPECT_TRUE(messages.last().text.endsWith(QStringLiteral(" seconds.")));
        EXPECT_TRUE(d.isVisible());
        // F3 is no way round the wait.
        messages.clear();
        tryPassword(d, QStringLiteral("DOCTOR"), QStringLiteral("doctor123"), Qt::Key_F3);
        EXPECT_TRUE(messages.last().text.startsWith(QStringLiteral("Too many failed attempts")));
        EXPECT_EQ(modals.shown().count(QStringLiteral("f_ChangePassword")), 0);
    });
    // Another name is not held up.
    EXPECT_EQ(f_Main->userid(), 1);
    EXPECT_FALSE(f_Main->terminationRequested());
}

TEST_P(ShellWindows, F3WithEmptyBoxesAsksForTheUserAndPassword)
{
    atSignIn([&](QDialog& d) {
        // Both boxes empty, and a name with no password; each gets the same prompt.
        const std::pair<QString, QString> typed[] = {{QString(), QString()}, {QStringLiteral("DOCTOR"), QString()}};
        for (const auto& [user, password] : typed) {
            messages.clear();
            tryPassword(d, user, password, Qt::Key_F3);
            EXPECT_EQ(messages.texts(),
                      QStringList{QStringLiteral("Type your user name and current password first, then press F3.")});
        }
        EXPECT_EQ(modals.shown().count(QStringLiteral("f_ChangePassword")), 0);
    });
}

TEST_P(ShellWindows, ThePasswordChangeWorksByKeyboardAlone)
{
    atSignIn([&](QDialog& d) {
        // Registered inside the sign-in handler, before the F3 press below that opens the change
        // dialog.
        modals.expect(QStringLiteral("f_ChangePassword"), [&](QDialog& c) {
            auto* first = named<QLineEdit>(&c, QStringLiteral("New Password"));
            auto* second = named<QLineEdit>(&c, QStringLiteral("Confirm Password"));
            auto* button = named<QPushButton>(&c, QStringLiteral("Change Password"));
            first->setFocus();
            // Four characters in the first box with an empty confirmation leave the button
            // disabled.
            typeText(first, QStringLiteral("abc1"));
            EXPECT_FALSE(button->isEnabled());
            // Enter in the first box goes on to the confirmation.
            QTest::keyClick(first, Qt::Key_Return);
            EXPECT_EQ(c.focusWidget(), second);
            EXPECT_TRUE(messages.isEmpty());
            // "abc" against "abc1" is a mismatch, so the button stays disabled.
            typeText(second, QStringLiteral("abc"));
            EXPECT_FALSE(button->isEnabled());
            // A mismatch says why Enter does nothing.
            QTest::keyClick(second, Qt::Key_Return);
            EXPECT_EQ(messages.texts(), QStringList{kMismatch});
            EXPECT_TRUE(c.isVisible());
            // The button follows the typing, without leaving the box.
            messages.clear();
            // End puts the cursor after "abc", so the "1" makes it "abc1", equal to the first box;
            // the button enables while the focus stays in the box.
            QTest::keyClick(second, Qt::Key_End);
            typeText(second, QStringLiteral("1"));
            EXPECT_TRUE(button->isEnabled());
            QTest::keyClick(second, Qt::Key_Return);
            // With both boxes equal, Return accepts and closes the change dialog.
            EXPECT_FALSE(c.isVisible());
        });
        tryPassword(d, QStringLiteral("DOCTOR"), QStringLiteral("doctor123"), Qt::Key_F3);
        // The success message comes while the sign-in dialog is still open.
        EXPECT_EQ(messages.texts(), QStringList{kChanged});
    });
    // The column holds exactly the typed text once the change is saved.
    EXPECT_EQ(storedPassword("DOCTOR"), QStringLiteral("abc1"));
}

TEST_P(ShellWindows, TheSignInBoxStatesTheVersionOfTheTitle)
{
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    QStringList versions;
    // Collects every label that starts with the product title; exactly one is expected.
    for (const QLabel* l : f_Login->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Qorvane CF4 Template")))
            versions << l->text();
    ASSERT_EQ(versions.size(), 1);
    // The sign-in title must start with that label's text and a space, and the main title must
    // hold it followed by " Build ".
    EXPECT_TRUE(f_Login->windowTitle().startsWith(versions.first() + QLatin1Char(' ')))
        << versions.first().toStdString() << " / " << f_Login->windowTitle().toStdString();
    EXPECT_TRUE(f_Main->windowTitle().contains(versions.first() + QStringLiteral(" Build ")));
}

TEST_P(ShellWindows, PharmacyStaffCannotUpdateTheProgram)
{
    startAs(QStringLiteral("PHARMACY"), QStringLiteral("pharma123"));
    messages.clear();
    QAction* update = action(f_Main, QStringLiteral("System Update"));
    // For pharmacy staff the menu item is disabled, and calling the slot directly does no update,
    // shows no message and does not end the program.
    EXPECT_FALSE(update->isEnabled());
    f_Main->SystemUpdate1Click(); // even reached another way
    EXPECT_FALSE(f_Main->SysUpdate());
    EXPECT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(f_Main->terminationRequested());
    // The next user who is no pharmacy staff may.
    expectSignIn(QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
    action(f_Main, QStringLiteral("Log off"))->trigger();
    // The same QAction object is enabled again for the new user.
    EXPECT_TRUE(update->isEnabled());
}

TEST_P(ShellWindows, SystemUpdateSaysWhenThereIsNoUpdateServer)
{
    // Two configurations: no server line, and a server on port 1 of the local machine, where the
    // test expects nothing to answer.
    const struct {
        const char* label;
        QString line;
        const char* says;
    } cases[] = {
        {"none set up", QString(), "No update server is set up"},
        {"no answer", QStringLiteral("\nupdateserver: 127.0.0.1:1\n"), "The update server did not answer"},
    };
    // Each case appends to the original configuration, not to the previous case's.
    const QString config = testDb->configText();
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Written after sign-in; the update command reads the configuration each time it is
        // triggered.
        writeConfig(config + c.line);
        messages.clear();
        action(f_Main, QStringLiteral("System Update"))->trigger();
        // No confirmation is asked, and exactly one information message names the reason.
        EXPECT_EQ(messages.count(MessageKind::Confirmation), 0) << "no update question";
        ASSERT_EQ(messages.count(MessageKind::Information), 1);
        EXPECT_TRUE(messages.last().text.startsWith(QLatin1String(c.says))) << messages.last().text.toStdString();
        EXPECT_FALSE(f_Main->terminationRequested());
    }
}

TEST_P(ShellWindows, TheStatusChoiceSearchesAtOnceByArrowsAndCaptionsTheRange)
{
    marchList("ADMIN", "admin123");
    auto* admitted = named<QRadioButton>(f_Main, QStringLiteral("Admitted"));
    auto* discharged = named<QRadioButton>(f_Main, QStringLiteral("Discharged"));
    // Tab focus, so the arrow keys act as in real keyboard use.
    admitted->setFocus(Qt::TabFocusReason);
    // Down moves both the check and the focus to Discharged, and the list at once shows only the
    // discharged 7200.
    QTest::keyClick(admitted, Qt::Key_Down);
    EXPECT_TRUE(discharged->isChecked());
    EXPECT_TRUE(discharged->hasFocus());
    EXPECT_EQ(listedIds(), (std::set<qlonglong>{7200}));
    // The range now filters on the discharge date, and says so, to the eye and the ear.
    ASSERT_NE(named<QLabel>(f_Main, QStringLiteral("Date Discharged")), nullptr);
    auto* from = named<QDateEdit>(f_Main, QStringLiteral("Date Discharged"));
    ASSERT_NE(from, nullptr);
    // Moving the range searches too: discharged on 8 March, so not from the 9th on.
    from->setDate(QDate(2019, 3, 9));
    EXPECT_TRUE(listedIds().empty());
    // Back to the 1st brings 7200 back, so changing the date alone runs the search.
    from->setDate(QDate(2019, 3, 1));
    EXPECT_EQ(listedIds(), (std::set<qlonglong>{7200}));

    // Up returns to Admitted; the list shows 7201 again and the range is on the admission date
    // once more.
    QTest::keyClick(discharged, Qt::Key_Up);
    EXPECT_TRUE(admitted->isChecked());
    EXPECT_EQ(listedIds(), (std::set<qlonglong>{7201}));
    EXPECT_NE(named<QDateEdit>(f_Main, QStringLiteral("Date Admitted")), nullptr);
    // A click searches at once as well.
    QTest::mouseClick(discharged, Qt::LeftButton);
    EXPECT_EQ(listedIds(), (std::set<qlonglong>{7200}));
    // The whole sequence showed no message.
    EXPECT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
}

TEST_P(ShellWindows, ThePatientListShowsWhetherItHasTheKeyboard)
{
    marchList("ADMIN", "admin123");
    // The focus frame comes from the Qor style sheet; it is cleared below so other tests run
    // without it.
    qor::app::applyQorStyle(*qApp);
    auto* list = named<QTableView>(f_Main, QStringLiteral("Patient list"));
    auto* search = named<QLineEdit>(f_Main, QStringLiteral("Search"));
    // Focus on the search box first, so the list is drawn without the keyboard.
    search->setFocus(Qt::TabFocusReason);
    // Lets the repaint happen before the grab.
    QApplication::processEvents();
    const QImage without = list->grab().toImage();
    list->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_TRUE(list->hasFocus());
    const QImage with = list->grab().toImage();
    qApp->setStyleSheet(QString());
    // The frame at the middle of the left edge.
    const QPoint edge(0, with.height() / 2);
    EXPECT_NE(with.pixelColor(edge), without.pixelColor(edge));
}

TEST_P(ShellWindows, UnpostingIsInTheMenuWithItsShortcutAndKeepsARefusedRemark)
{
    marchList("ADMIN", "admin123");
    // Discharged lists only the posted 7200, the record to unpost.
    QTest::mouseClick(named<QRadioButton>(f_Main, QStringLiteral("Discharged")), Qt::LeftButton);
    ASSERT_EQ(listedIds(), (std::set<qlonglong>{7200}));
    QMenu* menu = nullptr;
    // The menu is found by its text, ampersand included.
    for (QAction* top : f_Main->menuBar()->actions())
        if (top->text() == QLatin1String("&Menu"))
            menu = top->menu();
    ASSERT_NE(menu, nullptr);
    // The keyboard opens it: Alt+M.
    EXPECT_EQ(QKeySequence::mnemonic(menu->title()), QKeySequence(Qt::ALT | Qt::Key_M));
    QAction* unpost = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QLatin1String("Unpost"))
            unpost = a;
    ASSERT_NE(unpost, nullptr);
    EXPECT_EQ(unpost->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_U));

    bool played = false;
    // A remark of only spaces and a newline is refused; the dialog stays with the text kept,
    // Ctrl+End moves to its end, and the appended words are accepted.
    modals.expect(QStringLiteral("f_UnpostRemarks"), [&](QDialog& d) {
        auto* memo = named<QPlainTextEdit>(&d, QStringLiteral("Remarks to Unpost"));
        auto* button = named<QPushButton>(&d, QStringLiteral("Unpost"));
        memo->setFocus();
        typeText(memo, QStringLiteral("  \n "));
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Remarks cannot be empty!")});
        EXPECT_TRUE(d.isVisible()); // with what was typed, to go on from there
        EXPECT_EQ(memo->toPlainText(), QStringLiteral("  \n "));
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        typeText(memo, QStringLiteral("wrong case rate"));
        messages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        played = true;
    });
    // Ctrl+U pressed while the list has focus must reach the Unpost action.
    auto* list = named<QTableView>(f_Main, QStringLiteral("Patient list"));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_U, Qt::ControlModifier);
    // Shows the remarks dialog was really shown and scripted.
    EXPECT_TRUE(played);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Record has been unposted successfully!")});
    // The remark is stored exactly as typed, leading whitespace and newline included.
    EXPECT_EQ(valueOf(QStringLiteral("SELECT UNPOSTREMARKS FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = 7200")).toString(),
              QStringLiteral("  \n wrong case rate"));
}

TEST_P(ShellWindows, TheShortcutDoesNothingForAUserWhoMayNotUnpost)
{
    // DOCTOR may not unpost, so neither the shortcut nor a direct call of UnpostExecute() shows
    // anything, and the record stays posted.
    marchList("DOCTOR", "doctor123");
    QTest::mouseClick(named<QRadioButton>(f_Main, QStringLiteral("Discharged")), Qt::LeftButton);
    ASSERT_EQ(listedIds(), (std::set<qlonglong>{7200}));
    QTest::keyClick(named<QTableView>(f_Main, QStringLiteral("Patient list")), Qt::Key_U, Qt::ControlModifier);
    f_Main->UnpostExecute(); // nor the action reached another way
    EXPECT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_TRUE(modals.shown().count(QStringLiteral("f_UnpostRemarks")) == 0);
    EXPECT_EQ(valueOf(QStringLiteral("SELECT CF4POSTED FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = 7200")).toString(),
              QStringLiteral("Y"));
}

TEST_P(ShellWindows, TheUsersWindowShowsSevenUsersByNameWithoutScrollingAndConfirmsASave)
{
    // Adds two active users whose names start with 'Z' (i = 0) and 'Y' (i = 1), inserted in
    // reverse of name order, so the check below proves the grid sorts rather than keeping
    // insertion order.
    for (int i = 0; i < 2; ++i)
        insert(db(), QStringLiteral("USERADMIN"),
               {{QStringLiteral("LOGINNAME"), QStringLiteral("EXTRA%1").arg(i)},
                {QStringLiteral("LOGINPASSWORD"), QStringLiteral("x")},
                {QStringLiteral("NAME"), QStringLiteral("%1 EXTRA USER").arg(QChar(u'Z' - i))},
                {QStringLiteral("CANCELLED"), QStringLiteral("N")}});
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    messages.clear();
    action(f_Main, QStringLiteral("Users"))->trigger();
    ASSERT_TRUE(f_Users->isVisible());
    auto* grid = named<QTableView>(f_Users, QStringLiteral("Users"));
    ASSERT_NE(grid, nullptr);
    // At least seven rows, the count the grid must show whole.
    ASSERT_GE(grid->model()->rowCount(), 7);
    QApplication::processEvents();
    // A scroll bar maximum of 0 means every row fits without scrolling.
    EXPECT_EQ(grid->verticalScrollBar()->maximum(), 0) << "rows " << grid->model()->rowCount();
    QStringList names;
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        names << grid->model()->index(r, 1).data().toString();
    QStringList sorted = names;
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    EXPECT_EQ(names, sorted);

    // Editing a user and saving says it was done.
    grid->setCurrentIndex(grid->model()->index(0, 0));
    // The edit dialog is saved unchanged; the confirmation must still be shown.
    modals.expect(QStringLiteral("f_UserTemp"), [](QDialog& d) {
        QTest::mouseClick(named<QPushButton>(&d, QStringLiteral("Save")), Qt::LeftButton);
    });
    QTest::mouseClick(named<QPushButton>(f_Users, QStringLiteral("Edit")), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Updated successfully")});
    f_Users->close();
}

// Runs every test once per engine from engines(), labelled by paramLabel.
INSTANTIATE_TEST_SUITE_P(Engines, ShellWindows, engines(), paramLabel);
