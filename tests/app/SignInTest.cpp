// Signing in: the session and rights it sets, the keys of the dialog and closing it.
#include "AppFixture.h"

#include "MainScreen.h"
#include "Shell.h"
#include "SignInScreen.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// The one text the shell shows for every refused sign-in.
const QString kRefused = QStringLiteral("Please try again. User Name and Password are case sensitive.");
// Shown when the sign-in dialog closes with no user signed in.
const QString kClosing = QStringLiteral("No user is signed in. The program will now close.");

// What the shell must report for one user: id, name and pfid, and three rights: users enables the
// Users menu item, unpost enables Unpost and sets mayPost, pharmacy sets pharmacyAccess.
struct DemoUser {
    const char* login;
    const char* password;
    qint64 id;
    const char* name;
    qint64 pfid;
    bool users, unpost, pharmacy;
};

// The demo hospital's users and what each may do.
const DemoUser kAdmin{"ADMIN", "admin123", 1, "DR. ANTONIO B. SANTOS", 1, true, true, false};
const DemoUser kDoctor{"DOCTOR", "doctor123", 2, "DR. MARIA CRISTINA L. REYES", 2, false, false, false};
const DemoUser kResident{"RESIDENT", "resident1", 3, "DR. PAOLO G. GARCIA", 0, false, false, false};
const DemoUser kNurse{"NURSE", "nurse123", 4, "CARMELA S. RAMOS", 0, false, false, false};
const DemoUser kPharmacy{"PHARMACY", "pharma123", 5, "GRACE A. VILLANUEVA", 0, false, false, true};
const DemoUser kAquino{"AQUINO", "aquino123", 7, "DR. RAMON D. AQUINO", 3, false, true, false};

// Checks the shell's session, the caption "User : " plus the name, both menu items and the
// tb_TempID marker against one demo user.
void expectSession(const DemoUser& u, bool rowStillOpen = true)
{
    SCOPED_TRACE(u.login);
    const MainScreen main(f_Main);
    EXPECT_EQ(shell()->userid(), u.id);
    EXPECT_EQ(shell()->username(), QLatin1String(u.name));
    EXPECT_EQ(shell()->pfid(), u.pfid);
    EXPECT_EQ(main.signedInUser(), QStringLiteral("User : ") + QLatin1String(u.name));
    EXPECT_EQ(main.menuItem(QStringLiteral("Users"))->isEnabled(), u.users);
    EXPECT_EQ(main.listMenuItem(QStringLiteral("Unpost"))->isEnabled(), u.unpost);
    EXPECT_EQ(f_Main->session().mayPost, u.unpost);
    EXPECT_EQ(f_Main->session().pharmacyAccess, u.pharmacy);
    // After a sign-in the marker holds exactly one row: the user's ID with TYPE "D".
    const MemTable& marker = dm_1->tb_TempID;
    ASSERT_EQ(marker.recordCount(), 1);
    EXPECT_EQ(marker.valueAt(0, QStringLiteral("ID")).toLongLong(), u.id);
    EXPECT_EQ(marker.valueAt(0, QStringLiteral("TYPE")).toString(), QStringLiteral("D"));
    if (rowStillOpen) { // a failed attempt re-reads the user's row and finds nothing
        EXPECT_EQ(dm_1->brw_User.value(QStringLiteral("ID")).toLongLong(), u.id);
    }
}

} // namespace

TEST_P(AppOnEngine, EachUserGetsExactlyTheRightsOfTheRowAfterTheOneBefore)
{
    // Each right is both lost and gained across the pairs: ADMIN to PHARMACY drops users and
    // unpost and gains pharmacy, and AQUINO to NURSE drops unpost and pfid 3 for 0.
    const std::pair<DemoUser, DemoUser> switches[] = {
        {kAdmin, kPharmacy}, {kPharmacy, kDoctor}, {kAquino, kNurse}, {kNurse, kResident}, {kDoctor, kAdmin}};
    // The loop signs the first user in again, so ADMIN signs in twice at the start.
    startAs(QLatin1String(switches[0].first.login), QLatin1String(switches[0].first.password));
    for (const auto& [before, after] : switches) {
        // Log off never clears the session; the next sign-in overwrites it.
        expectSignIn(QLatin1String(before.login), QLatin1String(before.password));
        // Log off opens the sign-in dialog that expectSignIn answers; the session is checked once
        // it has closed.
        MainScreen(f_Main).choose(QStringLiteral("Log off"));
        expectSession(before);
        expectSignIn(QLatin1String(after.login), QLatin1String(after.password));
        MainScreen(f_Main).choose(QStringLiteral("Log off"));
        expectSession(after);
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_FALSE(MainScreen(f_Main).programEnding());
}

TEST_P(AppOnEngine, AnEmptyPostingFlagMeansNoPostingRight)
{
    // A NULL posting flag and a NULL PFID must give no right and a pfid of 0.
    db().exec(QStringLiteral("UPDATE USERADMIN SET UNPOSTQOR = NULL, PFID = NULL WHERE LOGINNAME = 'AQUINO'"));
    startAs(QStringLiteral("AQUINO"), QStringLiteral("aquino123"));
    EXPECT_FALSE(MainScreen(f_Main).listMenuItem(QStringLiteral("Unpost"))->isEnabled());
    EXPECT_FALSE(f_Main->session().mayPost);
    EXPECT_EQ(shell()->pfid(), 0);
}

TEST_P(AppOnEngine, ClosingWithValidCredentialsTypedSignsIn)
{
    expectSignIn(QStringLiteral("DOCTOR"), QStringLiteral("doctor123"), false);
    startUp();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(MainScreen(f_Main).programEnding());
    expectSession(kDoctor);
    EXPECT_FALSE(listedIds().empty());
}

TEST_P(AppOnEngine, LogOffAndClosingWithoutCredentialsEndsTheProgram)
{
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    // The empty handler closes the dialog with nothing typed, so nobody signs in and the program
    // ends with the closing message.
    modals.expect(QStringLiteral("f_Login"), {});
    MainScreen(f_Main).choose(QStringLiteral("Log off"));
    EXPECT_EQ(messages.texts(), QStringList{kClosing});
    EXPECT_TRUE(MainScreen(f_Main).programEnding());
    // Log off left nothing of the last user on screen, and nobody signed in meanwhile.
    EXPECT_TRUE(MainScreen(f_Main).signedInUser().isEmpty());
    // No marker row is left after closing without a user.
    EXPECT_TRUE(dm_1->tb_TempID.isEmpty());
}

TEST_P(AppOnEngine, RefusedUserStaysInTheDialogForAnotherTry)
{
    // Each case is refused with the same message, keeps the dialog open and puts the focus back in
    // the user name box; quotes, wildcards, other scripts and very long text are all just wrong
    // credentials.
    const struct {
        const char* label;
        QString user, password;
    } refused[] = {
        {"wrong password", QStringLiteral("ADMIN"), QStringLiteral("admin124")},
        {"cancelled user", QStringLiteral("FORMER"), QStringLiteral("former123")},
        {"unknown user", QStringLiteral("NOBODY"), QStringLiteral("x")},
        {"quote in the name", QStringLiteral("ADMIN'--"), QStringLiteral("' OR '1'='1")},
        {"wildcards", QStringLiteral("%"), QStringLiteral("%")},
        {"underscores", QStringLiteral("_____"), QStringLiteral("________")},
        {"non-Latin", QStringLiteral("管理员"), QStringLiteral("пароль")},
        {"very long", QString(40, u'A'), QString(4000, u'x')},
    };
    modals.expect(QStringLiteral("f_Login"), [&](QDialog& d) {
        const SignInScreen signIn(d);
        for (const auto& r : refused) {
            SCOPED_TRACE(r.label);
            messages.clear();
            signIn.type(r.user, r.password);
            signIn.pressEnterInPassword();
            EXPECT_EQ(messages.texts(), QStringList{kRefused});
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(d.focusWidget(), signIn.userName());
        }
        // After all the refusals, the Login button with the right credentials closes the dialog
        // and the session is ADMIN's.
        signIn.type(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        messages.clear();
        signIn.clickLogin();
        EXPECT_FALSE(d.isVisible());
    });
    startUp();
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(MainScreen(f_Main).programEnding());
    expectSession(kAdmin);
}

TEST_P(AppOnEngine, EnterInTheUserNameBoxOnlyMovesToThePassword)
{
    modals.expect(QStringLiteral("f_Login"), [&](QDialog& d) {
        const SignInScreen signIn(d);
        QLineEdit* user = signIn.userName();
        QLineEdit* password = signIn.password();
        EXPECT_TRUE(user->text().isEmpty());
        EXPECT_EQ(d.focusWidget(), user);
        retype(user, QStringLiteral("ADMIN"));
        // Return in the user name box only moves on to the password: no sign-in and no message.
        QTest::keyClick(user, Qt::Key_Return);
        EXPECT_EQ(d.focusWidget(), password);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(messages.isEmpty());
        typeText(password, QStringLiteral("admin123"));
        // Key_Enter, the keypad key rather than Return, also submits.
        QTest::keyClick(password, Qt::Key_Enter);
        EXPECT_FALSE(d.isVisible());
    });
    startUp();
    expectSession(kAdmin);
}

TEST_P(AppOnEngine, TheDialogOpensEmptyEveryTime)
{
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    // After Log off the dialog opens with both boxes empty, not with the last user's text.
    modals.expect(QStringLiteral("f_Login"), [](QDialog& d) {
        const SignInScreen signIn(d);
        EXPECT_TRUE(signIn.userName()->text().isEmpty());
        EXPECT_TRUE(signIn.password()->text().isEmpty());
        signIn.type(QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
        signIn.clickLogin();
    });
    MainScreen(f_Main).choose(QStringLiteral("Log off"));
    expectSession(kDoctor);
}
