// F3 in the sign-in dialog: changing the password of the typed user.
#include "AppFixture.h"

#include "Tf_ChangePassword.h"
#include "Tf_Login.h"
#include "Tf_Main.h"

#include <QApplication>
#include <QDialog>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

const QString kChanged = QStringLiteral("You have successfully changed your password.");
const QString kMismatch = QStringLiteral("Confirm password does not match. Please enter again.");

QLineEdit* edit(QDialog& d, const char* name) { return d.findChild<QLineEdit*>(QLatin1String(name)); }

void leave(QLineEdit* box)
{
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(box, &out);
}

// Fills the change dialog and presses its button.
ScriptedModals::Script newPassword(const QString& password, const QString& confirmation)
{
    return [=](QDialog& d) {
        typeInto(d, "cxTextEdit1", password);
        leave(edit(d, "cxTextEdit1"));
        typeInto(d, "cxTextEdit2", confirmation);
        leave(edit(d, "cxTextEdit2"));
        QTest::mouseClick(d.findChild<QPushButton*>(QStringLiteral("cxButton1")), Qt::LeftButton);
    };
}

} // namespace

class PasswordChange : public AppOnEngine {
protected:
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
        startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
        messages.clear();
        modals.expect(QStringLiteral("f_Login"), [=](QDialog& d) {
            inDialog(d);
            typeInto(d, "edit_username", QStringLiteral("ADMIN"));
            typeInto(d, "edit_password", QStringLiteral("admin123"));
            QTest::keyClick(edit(d, "edit_password"), Qt::Key_Return);
        });
        f_Main->Logoff1->trigger();
    }

    void pressF3(QDialog& d, const QString& user, const QString& password, const char* box = "edit_password")
    {
        typeInto(d, "edit_username", user);
        typeInto(d, "edit_password", password);
        QTest::keyClick(edit(d, box), Qt::Key_F3);
    }
};

TEST_P(PasswordChange, StoresTheNewPasswordAndTheUserSignsInWithIt)
{
    modals.expect(QStringLiteral("f_Login"), [&](QDialog& d) {
        modals.expect(QStringLiteral("f_ChangePassword"), [](QDialog& c) {
            EXPECT_EQ(c.windowTitle(), QStringLiteral("Change your password"));
            EXPECT_TRUE(edit(c, "cxTextEdit1")->text().isEmpty());
            EXPECT_FALSE(c.findChild<QPushButton*>(QStringLiteral("cxButton1"))->isEnabled());
            newPassword(QStringLiteral("n3w-Pass"), QStringLiteral("n3w-Pass"))(c);
        });
        pressF3(d, QStringLiteral("DOCTOR"), QStringLiteral("doctor123"), "edit_username");
        EXPECT_EQ(messages.texts(), QStringList{kChanged});
        EXPECT_TRUE(d.isVisible()); // the user still signs in as usual
        typeInto(d, "edit_username", QStringLiteral("DOCTOR"));
        typeInto(d, "edit_password", QStringLiteral("n3w-Pass"));
        QTest::keyClick(edit(d, "edit_password"), Qt::Key_Return);
    });
    startUp();
    EXPECT_EQ(storedPassword("DOCTOR"), QStringLiteral("n3w-Pass"));
    EXPECT_EQ(f_Main->userid(), 2);
    EXPECT_FALSE(f_Main->terminationRequested());
}

TEST_P(PasswordChange, ACancelledUserMayStillChangeThePassword)
{
    inSignInDialog([&](QDialog& d) {
        modals.expect(QStringLiteral("f_ChangePassword"), newPassword(QStringLiteral("again1"), QStringLiteral("again1")));
        pressF3(d, QStringLiteral("FORMER"), QStringLiteral("former123"));
        EXPECT_EQ(messages.texts(), QStringList{kChanged});
    });
    EXPECT_EQ(storedPassword("FORMER"), QStringLiteral("again1"));
}

TEST_P(PasswordChange, TheUserNameIsTakenInAnyCaseAsSignInTakesIt)
{
    inSignInDialog([&](QDialog& d) {
        modals.expect(QStringLiteral("f_ChangePassword"), newPassword(QStringLiteral("case1"), QStringLiteral("case1")));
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
        EXPECT_TRUE(modals.shown().count(QStringLiteral("f_ChangePassword")) == 0);
        messages.clear();
        // Typed, then closed with the title-bar button.
        modals.expect(QStringLiteral("f_ChangePassword"), [](QDialog& c) {
            typeInto(c, "cxTextEdit1", QStringLiteral("zzz"));
            typeInto(c, "cxTextEdit2", QStringLiteral("zzz"));
        });
        pressF3(d, QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
        EXPECT_TRUE(messages.isEmpty());
    });
    EXPECT_EQ(storedPassword("DOCTOR"), QStringLiteral("doctor123"));
}

TEST_P(PasswordChange, APasswordLongerThanTheColumnIsRefusedNotCut)
{
    inSignInDialog([&](QDialog& d) {
        modals.expect(QStringLiteral("f_ChangePassword"), [&](QDialog& c) {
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
    const struct {
        const char* label;
        QString first, second;
        const char* leaving;
        bool enabled;
        bool warns;
    } cases[] = {
        {"both empty", {}, {}, "cxTextEdit2", false, false},
        {"equal", QStringLiteral("abc"), QStringLiteral("abc"), "cxTextEdit2", true, false},
        {"different, leaving the confirmation", QStringLiteral("abc"), QStringLiteral("abd"), "cxTextEdit2", false, true},
        {"different, leaving the new password", QStringLiteral("abc"), QString(), "cxTextEdit1", false, false},
        {"confirmation only", QString(), QStringLiteral("abc"), "cxTextEdit2", false, true},
    };
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    QDialog& c = *f_ChangePassword;
    c.show();
    EXPECT_FALSE(f_ChangePassword->cxButton1->isEnabled());
    for (const auto& k : cases) {
        SCOPED_TRACE(k.label);
        messages.clear();
        edit(c, "cxTextEdit1")->setText(k.first);
        edit(c, "cxTextEdit2")->setText(k.second);
        leave(edit(c, k.leaving));
        EXPECT_EQ(f_ChangePassword->cxButton1->isEnabled(), k.enabled);
        EXPECT_EQ(messages.texts(), k.warns ? QStringList{kMismatch} : QStringList{});
    }
    c.hide();
}

INSTANTIATE_TEST_SUITE_P(Engines, PasswordChange, engines(), paramLabel);
