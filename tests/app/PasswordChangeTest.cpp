// F3 in the sign-in dialog: changing the password of the typed user.
#include "AppFixture.h"

#include "ChangePasswordScreen.h"
#include "MainScreen.h"
#include "Shell.h"
#include "SignInScreen.h"
#include "Tf_ChangePassword.h"
#include "Tf_Main.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace qor;
using namespace qor::test;

namespace {

// Exact message texts, compared against what the recorder captured.
const QString kChanged = QStringLiteral("You have successfully changed your password.");
const QString kMismatch = QStringLiteral("Confirm password does not match. Please enter again.");

// Fills the change dialog and presses its button.
ScriptedModals::Script newPassword(const QString& password, const QString& confirmation)
{
    // Returns a script for the change dialog; captures by value so the texts outlive this call.
    return [=](QDialog& d) { ChangePasswordScreen(d).fillAndChange(password, confirmation); };
}

} // namespace

class PasswordChange : public AppOnEngine {
protected:
    // Reads the stored password straight from the database, trimmed of surrounding blanks before
    // any comparison.
    QString storedPassword(const char* login)
    {
        return valueOf(QStringLiteral("SELECT LOGINPASSWORD FROM USERADMIN WHERE LOGINNAME = :L"),
                       {{QStringLiteral("L"), QLatin1String(login)}})
            .toString()
            .trimmed();
    }

    // Signs in as ADMIN, then runs `inDialog` in a fresh sign-in dialog and signs in again.
    void inSignInDialog(const std::function<void(QDialog&)>& inDialog)
    {
        // startAs plays the first sign-in; its messages are cleared so each test sees only its
        // own.
        startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        messages.clear();
        // Queued before Log off, so the fresh sign-in dialog first runs inDialog and then signs in
        // as ADMIN again, which closes it and lets choose return.
        modals.expect(QStringLiteral("f_Login"), [=](QDialog& d) {
            inDialog(d);
            const SignInScreen signIn(d);
            signIn.type(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
            signIn.pressEnterInPassword();
        });
        MainScreen(f_Main).choose(QStringLiteral("Log off"));
    }

    void pressF3(QDialog& d, const QString& user, const QString& password, bool inUserName = false)
    {
        SignInScreen(d).pressF3(user, password, inUserName);
    }
};

TEST_P(PasswordChange, StoresTheNewPasswordAndTheUserSignsInWithIt)
{
    // The change script is queued from inside the sign-in script, so it waits for F3 rather than
    // being used up by an earlier dialog.
    modals.expect(QStringLiteral("f_Login"), [&](QDialog& d) {
        modals.expect(QStringLiteral("f_ChangePassword"), [](QDialog& c) {
            const ChangePasswordScreen change(c);
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Change your password"));
            EXPECT_TRUE(change.newPassword()->text().isEmpty());
            EXPECT_FALSE(change.change()->isEnabled());
            change.fillAndChange(QStringLiteral("n3w-Pass"), QStringLiteral("n3w-Pass"));
        });
        pressF3(d, QStringLiteral("DOCTOR"), QStringLiteral("doctor123"), true);
        EXPECT_EQ(messages.texts(), QStringList{kChanged});
        EXPECT_TRUE(d.isVisible()); // the user still signs in as usual
        const SignInScreen signIn(d);
        signIn.type(QStringLiteral("DOCTOR"), QStringLiteral("n3w-Pass"));
        signIn.pressEnterInPassword();
    });
    startUp();
    // Checked after startUp returns, that is, after the sign-in with the new password went
    // through.
    EXPECT_EQ(storedPassword("DOCTOR"), QStringLiteral("n3w-Pass"));
    // The signed-in user must be id 2, the DOCTOR row.
    EXPECT_EQ(shell()->userid(), 2);
    EXPECT_FALSE(MainScreen(f_Main).programEnding());
}

TEST_P(PasswordChange, ACancelledUserCannotChangeThePassword)
{
    inSignInDialog([&](QDialog& d) {
        // FORMER gets the same refusal as a wrong password, and no change dialog is queued for it.
        pressF3(d, QStringLiteral("FORMER"), QStringLiteral("former123"));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("User and password not valid.")});
    });
    EXPECT_EQ(storedPassword("FORMER"), QStringLiteral("former123"));
}

TEST_P(PasswordChange, TheUserNameIsTakenInAnyCaseAsSignInTakesIt)
{
    inSignInDialog([&](QDialog& d) {
        modals.expect(QStringLiteral("f_ChangePassword"), newPassword(QStringLiteral("case1"), QStringLiteral("case1")));
        // The mixed-case "Doctor" must still reach the DOCTOR row.
        pressF3(d, QStringLiteral("Doctor"), QStringLiteral("doctor123"));
        EXPECT_EQ(messages.texts(), QStringList{kChanged});
    });
    EXPECT_EQ(storedPassword("DOCTOR"), QStringLiteral("case1"));
}

TEST_P(PasswordChange, NothingChangesWithoutAMatchingUserOrWithoutTheButton)
{
    inSignInDialog([&](QDialog& d) {
        pressF3(d, QStringLiteral("DOCTOR"), QStringLiteral("wrong"));
        EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("User and password not valid.")});
        // A wrong password must not open the change dialog at all.
        EXPECT_TRUE(modals.shown().count(QStringLiteral("f_ChangePassword")) == 0);
        messages.clear();
        // Typed, then closed with the title-bar button.
        modals.expect(QStringLiteral("f_ChangePassword"), [](QDialog& c) {
            const ChangePasswordScreen change(c);
            retype(change.newPassword(), QStringLiteral("zzz"));
            retype(change.confirmation(), QStringLiteral("zzz"));
        });
        pressF3(d, QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
        // No success text and no warning: the typed password was not stored.
        EXPECT_TRUE(messages.isEmpty());
    });
    EXPECT_EQ(storedPassword("DOCTOR"), QStringLiteral("doctor123"));
}

TEST_P(PasswordChange, APasswordLongerThanTheColumnIsRefusedNotCut)
{
    inSignInDialog([&](QDialog& d) {
        modals.expect(QStringLiteral("f_ChangePassword"), [&](QDialog& c) {
            // Eleven characters against a ten-character limit: exactly one warning, the dialog
            // stays open, and the ten-character retry in the same dialog is stored in full.
            newPassword(QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghijk"))(c);
            ASSERT_EQ(messages.count(MessageKind::Warning), 1);
            EXPECT_TRUE(messages.last().text.contains(QStringLiteral("at most 10 characters")));
            EXPECT_TRUE(c.isVisible()); // the user may shorten it
            newPassword(QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij"))(c);
        });
        pressF3(d, QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
    });
    EXPECT_EQ(storedPassword("DOCTOR"), QStringLiteral("abcdefghij"));
}

TEST_P(PasswordChange, TheButtonWaitsForTwoEqualTexts)
{
    // Each case fills both boxes, then leaves one of them to trigger the check; e.g. "abc" and
    // "abd" leaving the confirmation disables the button and warns once, while "abc" and an empty
    // confirmation leaving the new password stays silent.
    const struct {
        const char* label;
        QString first, second;
        bool leavingConfirmation;
        bool enabled;
        bool warns;
    } cases[] = {
        {"both empty", {}, {}, true, false, false},
        {"equal", QStringLiteral("abc"), QStringLiteral("abc"), true, true, false},
        {"different, leaving the confirmation", QStringLiteral("abc"), QStringLiteral("abd"), true, false, true},
        {"different, leaving the new password", QStringLiteral("abc"), QString(), false, false, false},
        {"confirmation only", QString(), QStringLiteral("abc"), true, false, true},
    };
    // The change dialog is shown directly after start-up, without F3, so its button rules are
    // tested alone.
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    QDialog& c = *f_ChangePassword;
    const ChangePasswordScreen change(c);
    c.show();
    EXPECT_FALSE(change.change()->isEnabled());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        messages.clear();
        change.newPassword()->setText(k.first);
        change.confirmation()->setText(k.second);
        leave(k.leavingConfirmation ? change.confirmation() : change.newPassword());
        EXPECT_EQ(change.change()->isEnabled(), k.enabled);
        EXPECT_EQ(messages.texts(), k.warns ? QStringList{kMismatch} : QStringList{});
    }
    // Hidden again so the shared dialog is not left open.
    c.hide();
}

// Runs every PasswordChange test once per available engine, named by engineLabel.
INSTANTIATE_TEST_SUITE_P(Engines, PasswordChange, engines(), paramLabel);
