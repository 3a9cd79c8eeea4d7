// The windows as built: every control named after its caption, sizes, and the progress window.
#include "AccessibleNames.h"
#include "AppStyle.h"
#include "AppWindows.h"
#include "Find.h"
#include "MainScreen.h"
#include "ProgressScreen.h"
#include "Shell.h"
#include "SignInScreen.h"
#include "Tf_ChangeLogs.h"
#include "Tf_ChangePassword.h"
#include "Tf_Login.h"
#include "Tf_Main.h"
#include "Tf_Progress.h"
#include "Tf_UnpostRemarks.h"
#include "Tf_UserTemp.h"
#include "Tf_Users.h"
#include "dm1/Tdm_1.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDateEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QApplication>
#include <QStyle>
#include <cmath>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {

// Builds the windows before each test and destroys them after, so no test sees another's changes.
class Windows : public ::testing::Test {
protected:
    void SetUp() override { app::createWindows(); }
    void TearDown() override { app::destroyWindows(); }
};

// Kinds a user works with, which must carry a name; labels and containers are left out.
bool isControl(const QWidget* w)
{
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w)
        || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractItemView*>(w)
        || qobject_cast<const QProgressBar*>(w);
}

} // namespace

TEST_F(Windows, EveryControlHasTheNameOfItsCaption)
{
    // The eight windows checked, searched through all their children.
    const QList<QWidget*> windows{f_Main, f_Login, f_ChangePassword, f_Progress, f_UnpostRemarks,
                                  f_Users, f_UserTemp, f_ChangeLogs};
    for (QWidget* window : windows) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Pieces Qt makes inside a control (a combo's list, a line edit in a spin box).
            if (!isControl(w) || !w->parentWidget() || w->objectName().startsWith(QLatin1String("qt_")) || isControl(w->parentWidget())
                || w->inherits("QComboBoxListView") || w->inherits("QCalendarWidget"))
                continue;
            // The message names the window, the control and its class, so the unnamed control can
            // be found.
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << window->objectName().toStdString() << ": " << w->objectName().toStdString() << " "
                << w->metaObject()->className();
        }
    }
    // Each name belongs to the one control of its kind, the component of that name.
    const struct {
        QWidget* window;
        const char* name;
        const char* kind;
        const char* component;
    } named[] = {
        {f_Login, "User name", "QLineEdit", "edit_username"},
        {f_Login, "Password", "QLineEdit", "edit_password"},
        {f_Login, "Login", "QPushButton", "cxButtonSave"},
        {f_ChangePassword, "New Password", "QLineEdit", "cxTextEdit1"},
        {f_ChangePassword, "Confirm Password", "QLineEdit", "cxTextEdit2"},
        {f_ChangePassword, "Change Password", "QPushButton", "cxButton1"},
        {f_UnpostRemarks, "Remarks to Unpost", "QPlainTextEdit", "cxMemo1"},
        {f_UnpostRemarks, "Unpost", "QPushButton", "cxButton1"},
        {f_UnpostRemarks, "Close", "QPushButton", "cxButton2"},
        {f_Main, "Date Admitted", "QDateEdit", "cxDateEdit1"},
        {f_Main, "to", "QDateEdit", "cxDateEdit2"},
        {f_Main, "Filter", "QComboBox", "cxComboBox1"},
        {f_Main, "Search", "QLineEdit", "cxButtonEdit2"},
        {f_Main, "Admitted", "QRadioButton", "rbAdmitted"},
        {f_Main, "Discharged", "QRadioButton", "rbDischarged"},
        {f_Main, "Auto-Refresh", "QCheckBox", "cxCheckBox1"},
        {f_Main, "Patient list", "QTableView", "cxGrid1DBTableView1"},
        {f_Users, "Add", "QPushButton", "cxButton3"},
        {f_Users, "Edit", "QPushButton", "cxButton1"},
        {f_Users, "Close", "QPushButton", "cxButton2"},
        {f_Users, "Search:", "QLineEdit", "cxButtonEdit1"},
        {f_UserTemp, "Username :", "QLineEdit", "cxDBTextEdit1"},
        {f_UserTemp, "Password  :", "QLineEdit", "cxDBTextEdit2"},
        {f_UserTemp, "Show password", "QToolButton", "cxButton1"},
        {f_UserTemp, "Name        :", "QLineEdit", "cxDBTextEdit3"},
        {f_UserTemp, "Physician :", "QComboBox", "cxDBLookupComboBox1"},
        {f_UserTemp, "Pharmacy Access", "QCheckBox", "cxDBCheckBox1"},
        {f_UserTemp, "Post Record", "QCheckBox", "cxDBCheckBox2"},
        {f_UserTemp, "Save", "QPushButton", "cxButton3"},
        {f_ChangeLogs, "UPDATE", "QPushButton", "cxButton1"},
        {f_ChangeLogs, "Bug Fixes", "QPlainTextEdit", "cxMemo1"},
        {f_ChangeLogs, "What's New", "QPlainTextEdit", "cxMemo2"},
    };
    // Names are looked up per window, so "Close" on two windows does not clash. Kind is filtered
    // too, so a label with the same text does not count.
    for (const auto& n : named) {
        QList<QWidget*> ofKind;
        for (QWidget* w : findAllByAccessibleName(n.window, QLatin1String(n.name)))
            if (w->inherits(n.kind))
                ofKind << w;
        // `ASSERT` stops the row before `first()` on an empty list.
        ASSERT_EQ(ofKind.size(), 1) << n.name;
        EXPECT_EQ(ofKind.first()->objectName(), QLatin1String(n.component)) << n.name;
    }
}

TEST_F(Windows, MainWindowStartsWithTheListClosedAndRightsOff)
{
    const MainScreen main(f_Main);
    EXPECT_EQ(f_Main->windowTitle(), QStringLiteral("QOR - CF4 V2.02"));
    // Rights-dependent items start disabled and both timers stopped.
    EXPECT_FALSE(main.menuItem(QStringLiteral("Users"))->isEnabled());
    EXPECT_FALSE(main.listMenuItem(QStringLiteral("Unpost"))->isEnabled());
    EXPECT_FALSE(main.refreshTimerByObjectName()->isActive());
    EXPECT_FALSE(main.updateTimerByObjectName()->isActive());
    EXPECT_FALSE(main.autoRefresh()->isChecked());
    // The shell the editor reports through is the main window.
    EXPECT_EQ(shell(), f_Main);
    EXPECT_EQ(main.filter()->count(), 3);
    // Three filter choices, the third being HOSPNO.
    EXPECT_EQ(main.filter()->itemText(2), QStringLiteral("HOSPNO"));
}

TEST_F(Windows, DialogsHaveTheirSizes)
{
    EXPECT_EQ(f_UnpostRemarks->size(), QSize(457, 211));
    EXPECT_EQ(f_Progress->size(), QSize(541, 91));
    // The user name takes at most 10 characters, and password boxes hide what is typed.
    EXPECT_EQ(SignInScreen(*f_Login).userName()->maxLength(), 10);
    EXPECT_EQ(SignInScreen(*f_Login).password()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(named<QLineEdit>(f_ChangePassword, QStringLiteral("New Password"))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(named<QLineEdit>(f_ChangePassword, QStringLiteral("Confirm Password"))->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f_Users->size(), QSize(640, 400));
    EXPECT_EQ(f_UserTemp->size(), QSize(380, 187));
    // Only the width is fixed for the change-log window.
    EXPECT_EQ(f_ChangeLogs->width(), 452);
}

TEST_F(Windows, ProgressWindowCountsTheRecords)
{
    // As the editor drives it, through the shell.
    const ProgressScreen progress(f_Progress);
    // Starting sets the title and the bar's maximum from its arguments.
    shell()->progressStart(QStringLiteral("Generating medicine record"), 3);
    EXPECT_TRUE(f_Progress->isVisible());
    EXPECT_EQ(f_Progress->windowTitle(), QStringLiteral("Generating medicine record"));
    EXPECT_EQ(progress.bar()->maximum(), 3);
    // Steps 1, 2 and 3 of 3 leave the bar full and the line reading "3 of 3".
    for (int i = 1; i <= 3; ++i)
        shell()->progressStep(i, 3);
    EXPECT_EQ(progress.bar()->value(), 3);
    EXPECT_EQ(progress.recordLine(), QStringLiteral("Loading Record of 3 of 3"));
    // Closing hides the window.
    shell()->progressClose();
    EXPECT_FALSE(f_Progress->isVisible());
}

namespace {

// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    // Relative luminance: each sRGB channel is made linear (below 0.03928 by dividing by 12.92,
    // above by the power curve), then weighted red 0.2126, green 0.7152, blue 0.0722.
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // Ranges from 1 to 21; black on white gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(Look, LockedTextIsReadableAndStillLooksLocked)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    // Palette, style sheet and style are saved and put back at the end, so later tests in the same
    // process see the application as it was.
    const QPalette before = QApplication::palette();
    const QString sheet = app->styleSheet();
    const QString style = app->style()->name();
    ASSERT_TRUE(app::applyQorStyle(*app));
    const QPalette p = QApplication::palette();
    // A posted summary's text boxes, check boxes, labels and buttons.
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::Text, QPalette::Base}, {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button}, {QPalette::Text, QPalette::Window}};
    // In the Disabled group each text role must reach 4.5:1 on its background, the WCAG minimum
    // for normal text.
    for (const auto& [text, background] : pairs)
        EXPECT_GE(contrast(p.color(QPalette::Disabled, text), p.color(QPalette::Disabled, background)), 4.5)
            << int(text) << " on " << int(background);
    // Locked, and seen to be: the box is not white, the text greyer than live text.
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::Base), p.color(QPalette::Active, QPalette::Base));
    // Disabled text must differ from live text, so a locked box still looks locked.
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Text));
    app->setStyleSheet(sheet);
    app->setStyle(style);
    QApplication::setPalette(before);
}
