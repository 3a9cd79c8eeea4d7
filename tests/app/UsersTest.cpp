// User administration: the Users window and the Credentials dialog on a demo hospital.
#include "AppFixture.h"

#include "CredentialsScreen.h"
#include "DatasetGrid.h"
#include "MainScreen.h"
#include "Shell.h"
#include "Tf_Main.h"
#include "Tf_UserTemp.h"
#include "Tf_Users.h"
#include "UsersScreen.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <utility>

using namespace qor;
using namespace qor::test;

namespace {

// What the Credentials dialog is given; the cases name only what they type, the rest is left.
struct Typed {
    // Null strings and -1 mean "leave as the dialog shows it", and save defaults to true. An empty
    // literal "" is a non-null QString, so in the cases table it is still typed and empties the
    // box, while QString() leaves the box alone.
    Typed(QString login = {}, QString password = {}, QString name = {}, QString physician = {}, int pharmacy = -1,
          int post = -1, bool save = true)
        : login(std::move(login)), password(std::move(password)), name(std::move(name)),
          physician(std::move(physician)), pharmacy(pharmacy), post(post), save(save)
    {
    }
    QString login;       // typed into "Username :" unless null
    QString password;    // typed into "Password  :" unless null
    QString name;        // typed into "Name        :" unless null
    QString physician;   // chosen in "Physician :" unless empty
    int pharmacy;        // 1 tick, 0 untick, -1 leave
    // Uses the same 1/0/-1 convention as pharmacy, for the "post record" tick box. Ticking it
    // stores UNPOSTQOR as Y and later gives the signed-in session mayPost.
    int post;
    bool save;           // "&Save", else "&Close"
};

// Builds the script that the modal runner applies to the Credentials dialog. It fills the fields
// in order and ends with one click, so every field is set before Save or Close acts on them.
ScriptedModals::Script credentials(const Typed& t)
{
    // The Typed value is captured by copy, so the script stays valid after the caller's temporary
    // is gone.
    return [t](QDialog& d) {
        const CredentialsScreen dialog(d);
        dialog.type(dialog.userName(), t.login);
        dialog.type(dialog.password(), t.password);
        dialog.type(dialog.name(), t.name);
        // An empty physician skips the chooser, so an edit keeps whatever physician the dialog
        // loaded.
        if (!t.physician.isEmpty())
            dialog.choosePhysician(t.physician);
        dialog.setTicked(dialog.pharmacyAccess(), t.pharmacy);
        dialog.setTicked(dialog.postRecord(), t.post);
        QTest::mouseClick(t.save ? dialog.save() : dialog.close(), Qt::LeftButton);
    };
}

} // namespace

// The fixture runs each test once per engine parameter and signs in as the administrator. It then
// wraps the main and Users forms in screen helpers.
class Users : public AppOnEngine {
protected:
    void SetUp() override
    {
        AppOnEngine::SetUp();
        startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        // Messages from starting and signing in are dropped, so each test sees only its own.
        messages.clear();
        // The screens are rebuilt over the live forms here; the nullptr initialisers below only
        // hold until SetUp.
        main = MainScreen(f_Main);
        users = UsersScreen(f_Users);
    }

    // Opens the window through the main menu. An ASSERT in a void helper ends only the helper, so
    // callers still go on after a failure here.
    void openUsers()
    {
        main.choose(QStringLiteral("Users"));
        ASSERT_TRUE(f_Users->isVisible());
    }

    MainScreen main{nullptr};
    UsersScreen users{nullptr};

    // Reads the list's dataset row by row, so the result follows the query's filter and order
    // rather than what the view paints.
    QStringList listedLogins() const
    {
        QStringList logins;
        const Dataset& list = dm_1->qry_UserList;
        for (int r = 0; r < list.recordCount(); ++r)
            logins << list.valueAt(r, QStringLiteral("LOGINNAME")).toString();
        return logins;
    }

    void searchFor(const QString& text) { users.searchFor(text); }

    // The column name is spliced into the SQL and the login is bound. UPPER(RTRIM()) means callers
    // pass the upper-case login: "JDELACRUZ" finds the row typed as "jdelacruz".
    QVariant column(const QString& login, const char* column)
    {
        return valueOf(QStringLiteral("SELECT %1 FROM USERADMIN WHERE UPPER(RTRIM(LOGINNAME)) = :L").arg(QLatin1String(column)),
                       {{QStringLiteral("L"), login}});
    }
    // Trimmed so that blank-padded stored values compare equal to plain literals.
    QString text(const QString& login, const char* c) { return column(login, c).toString().trimmed(); }

    // Counts every row, cancelled ones included, so it shows whether a row was really inserted.
    int userCount() { return valueOf(QStringLiteral("SELECT COUNT(*) FROM USERADMIN")).toInt(); }

    // The script is registered before the click so it is ready when the dialog appears. Zero
    // pending scripts afterwards shows the dialog did open and the script ran.
    void addUser(const Typed& t)
    {
        modals.expect(QStringLiteral("f_UserTemp"), credentials(t));
        QTest::mouseClick(users.add(), Qt::LeftButton);
        EXPECT_EQ(modals.pendingScripts(), 0);
    }

    // Clicks the user's row in the list.
    void chooseUser(const QString& login)
    {
        // A negative row means the login is not listed; the assert stops the helper and prints the
        // login.
        const int row = dm_1->qry_UserList.findRow(QStringLiteral("LOGINNAME"), login);
        ASSERT_GE(row, 0) << login.toStdString();
        users.clickRow(row);
        // Confirms the click moved the dataset's current record, which is the record Edit acts on.
        ASSERT_EQ(dm_1->qry_UserList.recNo(), row);
    }

    // The row is chosen first so that Edit opens the dialog on that user.
    void editUser(const QString& login, const Typed& t)
    {
        chooseUser(login);
        modals.expect(QStringLiteral("f_UserTemp"), credentials(t));
        QTest::mouseClick(users.edit(), Qt::LeftButton);
        EXPECT_EQ(modals.pendingScripts(), 0);
    }
};

// The expected order is by display name, which is why NURSE comes before ADMIN. recNo 0 shows the
// first listed user is current, and the footer counts the six rows.
TEST_P(Users, OpensOnEveryActiveUserWithoutBlockingTheMainWindow)
{
    openUsers();
    EXPECT_FALSE(f_Users->isModal());
    EXPECT_EQ(f_Users->windowTitle(), QStringLiteral("Users"));
    EXPECT_EQ(f_Users->size(), QSize(640, 400)); // seven users without scrolling
    // Ordered by name; the cancelled FORMER user is not there.
    EXPECT_EQ(listedLogins(), (QStringList{"NURSE", "ADMIN", "DOCTOR", "RESIDENT", "AQUINO", "PHARMACY"}));
    EXPECT_EQ(dm_1->qry_UserList.recNo(), 0);
    EXPECT_EQ(users.list()->footerText(0), QStringLiteral("6"));
    EXPECT_TRUE(dm_1->brw_Physicians.isOpen());
    // On failure, every message text is printed in one line, joined by bars.
    EXPECT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
}

// Each case searches by the fragment alone and compares sorted lists, so only membership is
// checked, not order. An empty fragment lists everyone and shows no empty text.
TEST_P(Users, SearchFindsTheFragmentAnywhereInTheNameAndOnlyByItsButton)
{
    openUsers();
    const struct {
        const char* text;
        QStringList logins;
    } cases[] = {
        {"REYES", {"DOCTOR"}},
        {"ar", {"NURSE", "DOCTOR", "RESIDENT"}}, // cARmela, mARia, gARcia: anywhere, any case
        {"CASTILLO", {}},                // cancelled
        {"", {"NURSE", "ADMIN", "DOCTOR", "RESIDENT", "AQUINO", "PHARMACY"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        searchFor(QLatin1String(c.text));
        QStringList sorted = listedLogins();
        QStringList expected = c.logins;
        sorted.sort();
        expected.sort();
        EXPECT_EQ(sorted, expected);
        EXPECT_EQ(users.list()->isShowingEmptyText(), c.logins.isEmpty());
    }
    EXPECT_EQ(users.list()->emptyText(), QStringLiteral("No Display To Display"));
    // Enter in the box does not search.
    retype(users.searchBox(), QStringLiteral("REYES"));
    QTest::keyClick(users.searchBox(), Qt::Key_Return);
    // The last case left all six listed. Enter with REYES typed would have cut this to one, so six
    // shows Enter did not search.
    EXPECT_EQ(listedLogins().size(), 6);
    // Reopening keeps the search text but lists every active user again.
    QTest::mouseClick(users.close(), Qt::LeftButton);
    EXPECT_FALSE(f_Users->isVisible());
    openUsers();
    EXPECT_EQ(users.searchBox()->text(), QStringLiteral("REYES"));
    // The box still says REYES, yet six are listed, so reopening reloads without applying the
    // text.
    EXPECT_EQ(listedLogins().size(), 6);
}

// The user is added with pharmacy unticked and post ticked. The checks then cover the stored row,
// the list's position, and the new user's own sign-in.
TEST_P(Users, AnAddedDoctorIsStampedActiveAndSignsIn)
{
    openUsers();
    const int before = userCount();
    addUser({QStringLiteral("jdelacruz"), QStringLiteral("Secret9"), QStringLiteral("dr. juan dela cruz"),
             QStringLiteral("DR. MARIA CRISTINA L. REYES"), 0, 1});
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Saved successfully")});
    ASSERT_EQ(userCount(), before + 1);
    const QString login = QStringLiteral("JDELACRUZ");
    EXPECT_EQ(text(login, "LOGINNAME"), login);               // typed in lower case
    EXPECT_EQ(text(login, "LOGINPASSWORD"), QStringLiteral("Secret9")); // as typed
    EXPECT_EQ(text(login, "NAME"), QStringLiteral("DR. JUAN DELA CRUZ"));
    // PFID links the physician chosen in the dialog; the same 2 comes back as the signed-in user's
    // pfid below.
    EXPECT_EQ(column(login, "PFID").toInt(), 2);
    EXPECT_EQ(text(login, "PHARMACYACCESS"), QStringLiteral("N"));
    EXPECT_EQ(text(login, "UNPOSTQOR"), QStringLiteral("Y"));
    EXPECT_EQ(text(login, "CANCELLED"), QStringLiteral("N"));
    EXPECT_EQ(column(login, "CREATEDBY").toInt(), 1);
    const QDateTime created = column(login, "CREATEDDATETIME").toDateTime();
    EXPECT_TRUE(created.isValid());
    // Allows up to a day either way, via abs, so a clock difference between the database and the
    // test machine does not fail the check.
    EXPECT_LT(std::abs(created.secsTo(QDateTime::currentDateTime())), 24 * 3600);
    EXPECT_TRUE(column(login, "UPDATEDBY").isNull());
    EXPECT_TRUE(column(login, "UPDATEDDATETIME").isNull());
    // The flag may be absent or anything but Y; it must never be set on a user the dialog creates.
    EXPECT_TRUE(column(login, "ADMINISTRATOR").isNull() || text(login, "ADMINISTRATOR") != QLatin1String("Y"));

    // The list is searched again and stays on the new user, a doctor by the check mark.
    const Dataset& list = dm_1->qry_UserList;
    EXPECT_EQ(list.text(QStringLiteral("LOGINNAME")), login);
    EXPECT_TRUE(list.value(QStringLiteral("ISDOCTOR")).toBool());
    // The view's current row follows the dataset's current record after the save.
    EXPECT_EQ(users.listView()->currentIndex().row(), list.recNo());

    // The new doctor signs in.
    expectSignIn(login, QStringLiteral("Secret9"));
    main.choose(QStringLiteral("Log off"));
    EXPECT_EQ(shell()->username(), QStringLiteral("DR. JUAN DELA CRUZ"));
    EXPECT_EQ(shell()->pfid(), 2);
    // A user who is not an administrator finds the Users menu item disabled.
    EXPECT_FALSE(main.menuItem(QStringLiteral("Users"))->isEnabled());
    EXPECT_TRUE(f_Main->session().mayPost);
}

TEST_P(Users, EditingStampsTheUpdateAndKeepsWhatWasNotTouched)
{
    openUsers();
    const QString login = QStringLiteral("NURSE");
    const QVariant createdBy = column(login, "CREATEDBY");
    const QDateTime created = column(login, "CREATEDDATETIME").toDateTime();
    // The password box starts empty: left so, the stored password stays.
    editUser(login, {QString(), QString(), QStringLiteral("carmela s. ramos-cruz"), QString(), 1, -1});
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Updated successfully")});
    EXPECT_EQ(text(login, "NAME"), QStringLiteral("CARMELA S. RAMOS-CRUZ"));
    EXPECT_EQ(text(login, "LOGINPASSWORD"), QStringLiteral("nurse123"));
    EXPECT_EQ(text(login, "PHARMACYACCESS"), QStringLiteral("Y"));
    // The creation stamps must come through an edit unchanged; only the UPDATED columns are set.
    EXPECT_EQ(column(login, "CREATEDBY"), createdBy);
    EXPECT_EQ(column(login, "CREATEDDATETIME").toDateTime(), created);
    EXPECT_EQ(column(login, "UPDATEDBY").toInt(), 1);
    EXPECT_TRUE(column(login, "UPDATEDDATETIME").toDateTime().isValid());

    // A new password typed in, and the administrator's own flag is out of reach.
    editUser(QStringLiteral("ADMIN"), {QString(), QStringLiteral("N3wAdmin"), QString(), QString(), -1, 0});
    EXPECT_EQ(text(QStringLiteral("ADMIN"), "LOGINPASSWORD"), QStringLiteral("N3wAdmin"));
    EXPECT_EQ(text(QStringLiteral("ADMIN"), "UNPOSTQOR"), QStringLiteral("N"));
    EXPECT_EQ(text(QStringLiteral("ADMIN"), "ADMINISTRATOR"), QStringLiteral("Y"));
    for (QWidget* w : f_UserTemp->findChildren<QWidget*>())
        EXPECT_FALSE(w->accessibleName().contains(QLatin1String("Admin"), Qt::CaseInsensitive))
            << w->objectName().toStdString();
}

TEST_P(Users, ClosingTheDialogDiscardsTheNewRowOrTheChanges)
{
    openUsers();
    const int before = userCount();
    // Close is clicked instead of Save, so no row may be added and the list must leave edit mode.
    addUser({QStringLiteral("GHOST"), QStringLiteral("ghost1"), QStringLiteral("GHOST"), QString(), -1, -1, false});
    EXPECT_EQ(userCount(), before);
    EXPECT_FALSE(dm_1->qry_UserList.isEditing());
    // Every field is changed and then Close is clicked. Both the table and the list's current
    // record must still hold the old name and password.
    editUser(QStringLiteral("DOCTOR"), {QStringLiteral("DOC2"), QStringLiteral("x"), QStringLiteral("SOMEONE ELSE"),
                                        QString(), 1, 1, false});
    EXPECT_EQ(text(QStringLiteral("DOCTOR"), "NAME"), QStringLiteral("DR. MARIA CRISTINA L. REYES"));
    EXPECT_EQ(text(QStringLiteral("DOCTOR"), "LOGINPASSWORD"), QStringLiteral("doctor123"));
    EXPECT_FALSE(dm_1->qry_UserList.isEditing());
    EXPECT_EQ(dm_1->qry_UserList.text(QStringLiteral("NAME")), QStringLiteral("DR. MARIA CRISTINA L. REYES"));
    EXPECT_TRUE(messages.isEmpty());
}

// Each case must raise exactly one warning and no error, add no row and leave the list out of edit
// mode. The checks cover blank, case-differing and padded names, names held by cancelled users,
// and the ten-character limits.
TEST_P(Users, TheDialogRefusesWhatTheDatabaseMustNotSee)
{
    openUsers();
    const int before = userCount();
    const struct {
        const char* what;
        Typed typed;
        bool adding;
        const char* message;
    } cases[] = {
        {"no user name", {"", "pass1", "SOMEONE"}, true, "Please enter the user name."},
        {"blank user name", {"   ", "pass1", "SOMEONE"}, true, "Please enter the user name."},
        {"no password", {"NEWONE", "", "SOMEONE"}, true, "Please enter the password."},
        {"taken, other case and blanks", {"doctor ", "pass1", "SOMEONE"}, true,
         "The user name DOCTOR is already in use. Please choose another."},
        {"taken by a cancelled user", {"Former", "pass1", "SOMEONE"}, true,
         "The user name FORMER is already in use. Please choose another."},
        {"name too long", {"ABCDEFGHIJK", "pass1", "SOMEONE"}, true, "The user name may have at most 10 characters."},
        {"password too long", {"NEWONE", "12345678901", "SOMEONE"}, true,
         "The password may have at most 10 characters."},
        {"renamed to a taken name", {"aquino", QString(), QString()}, false,
         "The user name AQUINO is already in use. Please choose another."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        messages.clear();
        // The last case edits RESIDENT instead, renaming it to a login that is already taken.
        if (c.adding)
            addUser(c.typed);
        else
            editUser(QStringLiteral("RESIDENT"), c.typed);
        EXPECT_EQ(messages.texts(MessageKind::Warning), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(messages.count(MessageKind::Error), 0);
        EXPECT_EQ(userCount(), before);
        EXPECT_FALSE(dm_1->qry_UserList.isEditing());
    }
    // The refused rename left RESIDENT's login as it was.
    EXPECT_EQ(text(QStringLiteral("RESIDENT"), "LOGINNAME"), QStringLiteral("RESIDENT"));
    // Keeping one's own name is no clash; exactly ten characters is allowed.
    messages.clear();
    // Retyping one's own login in another case is not a clash, and exactly ten characters is
    // accepted for both login and password.
    editUser(QStringLiteral("RESIDENT"), {QStringLiteral("resident"), QString(), QString()});
    addUser({QStringLiteral("ABCDEFGHIJ"), QStringLiteral("1234567890"), QStringLiteral("TEN LETTERS")});
    EXPECT_EQ(messages.texts(), (QStringList{QStringLiteral("Updated successfully"), QStringLiteral("Saved successfully")}));
    EXPECT_EQ(userCount(), before + 1);
    EXPECT_EQ(text(QStringLiteral("ABCDEFGHIJ"), "LOGINPASSWORD"), QStringLiteral("1234567890"));
}

TEST_P(Users, ThePasswordButtonRevealsOnlyWhatIsTyped)
{
    openUsers();
    chooseUser(QStringLiteral("DOCTOR"));
    // Opened on DOCTOR, the dialog must show an empty masked password. Show toggles the echo mode
    // without bringing back the stored value.
    modals.expect(QStringLiteral("f_UserTemp"), [](QDialog& d) {
        const CredentialsScreen dialog(d);
        QLineEdit* password = dialog.password();
        ASSERT_NE(password, nullptr);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Credentials"));
        EXPECT_EQ(d.size(), QSize(380, 187));
        EXPECT_TRUE(password->text().isEmpty());
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        // Nothing in the dialog carries the stored password.
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
            EXPECT_FALSE(e->text().contains(QLatin1String("doctor123")));
        QTest::mouseClick(dialog.showPassword(), Qt::LeftButton);
        EXPECT_EQ(password->echoMode(), QLineEdit::Normal);
        EXPECT_TRUE(password->text().isEmpty());
        retype(password, QStringLiteral("Typed1"));
        EXPECT_EQ(password->displayText(), QStringLiteral("Typed1"));
        QTest::mouseClick(dialog.showPassword(), Qt::LeftButton);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        // Masked again, the display no longer reads the typed text.
        EXPECT_NE(password->displayText(), QStringLiteral("Typed1"));
        // Upper case as typed in the user and display names.
        retype(dialog.name(), QStringLiteral("dr. maria"));
        EXPECT_EQ(dialog.name()->text(), QStringLiteral("DR. MARIA"));
        // reject closes the dialog without saving.
        d.reject();
    });
    QTest::mouseClick(users.edit(), Qt::LeftButton);
    EXPECT_EQ(modals.pendingScripts(), 0);
    // The next opening starts masked and empty again.
    modals.expect(QStringLiteral("f_UserTemp"), [](QDialog& d) {
        const CredentialsScreen dialog(d);
        EXPECT_TRUE(dialog.password()->text().isEmpty());
        EXPECT_EQ(dialog.password()->echoMode(), QLineEdit::Password);
        d.reject();
    });
    QTest::mouseClick(users.add(), Qt::LeftButton);
    EXPECT_EQ(modals.pendingScripts(), 0);
}

TEST_P(Users, TheWindowLeavesTheEditorsUserLookUpAlone)
{
    // qry_User is narrowed to non-cancelled users. Adding through the Users window must neither
    // close, refill nor refilter it, so its count and ID 2 stay as they were.
    retarget(dm_1->qry_User, conditions::notCancelled()); // as opening an admission does
    const int users = dm_1->qry_User.recordCount();
    openUsers();
    searchFor(QStringLiteral("REYES"));
    addUser({QStringLiteral("NEWDOC"), QStringLiteral("pass1"), QStringLiteral("DR. NEW")});
    EXPECT_TRUE(dm_1->qry_User.isOpen());
    EXPECT_EQ(dm_1->qry_User.recordCount(), users);
    EXPECT_GE(dm_1->qry_User.findRow(QStringLiteral("ID"), 2), 0);
}

TEST_P(Users, EditWithNobodyListedDoesNothing)
{
    openUsers();
    // The search matches nobody, so the list is empty before Edit is pressed.
    searchFor(QStringLiteral("NOBODY BY THIS NAME"));
    ASSERT_TRUE(dm_1->qry_UserList.isEmpty());
    const int before = userCount();
    const auto shown = modals.shown().size();
    QTest::mouseClick(users.edit(), Qt::LeftButton);
    // No modal dialog was shown, so Edit with no current record does nothing.
    EXPECT_EQ(modals.shown().size(), shown);
    EXPECT_FALSE(dm_1->qry_UserList.isEditing());
    EXPECT_EQ(userCount(), before);
}

TEST_P(Users, OnlyAnAdministratorReachesTheWindow)
{
    QAction* usersItem = main.menuItem(QStringLiteral("Users"));
    EXPECT_TRUE(usersItem->isEnabled());
    openUsers();
    // A user without the right signs in while the window is open: it closes and stays closed.
    expectSignIn(QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
    main.choose(QStringLiteral("Log off"));
    // Signing in as DOCTOR disables the item and closes the open window.
    EXPECT_FALSE(usersItem->isEnabled());
    EXPECT_FALSE(f_Users->isVisible());
    // Even reached past the greyed item (a stale shortcut), the action checks the right itself.
    emit usersItem->triggered(false);
    EXPECT_FALSE(f_Users->isVisible());
    expectSignIn(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    main.choose(QStringLiteral("Log off"));
    EXPECT_TRUE(usersItem->isEnabled());
    openUsers();
}

// Repeats every test for each engine that engines() yields, named by paramLabel.
INSTANTIATE_TEST_SUITE_P(Engines, Users, engines(), paramLabel);
