// The windows as built: every control named after its caption, sizes, and the progress window.
#include "AccessibleNames.h"
#include "AppStyle.h"
#include "AppWindows.h"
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

namespace {

class Windows : public ::testing::Test {
protected:
    void SetUp() override { app::createWindows(); }
    void TearDown() override { app::destroyWindows(); }
};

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
    const QList<QWidget*> windows{f_Main, f_Login, f_ChangePassword, f_Progress, f_UnpostRemarks,
                                  f_Users, f_UserTemp, f_ChangeLogs};
    for (QWidget* window : windows) {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // Pieces Qt makes inside a control (a combo's list, a line edit in a spin box).
            if (!isControl(w) || !w->parentWidget() || w->objectName().startsWith(QLatin1String("qt_")) || isControl(w->parentWidget())
                || w->inherits("QComboBoxListView") || w->inherits("QCalendarWidget"))
                continue;
            EXPECT_FALSE(w->accessibleName().isEmpty())
                << window->objectName().toStdString() << ": " << w->objectName().toStdString() << " "
                << w->metaObject()->className();
        }
    }
    const struct {
        QWidget* window;
        const char* name;
        QWidget* control;
    } named[] = {
        {f_Login, "User name", f_Login->edit_username},
        {f_Login, "Password", f_Login->edit_password},
        {f_Login, "Login", f_Login->cxButtonSave},
        {f_ChangePassword, "New Password", f_ChangePassword->cxTextEdit1},
        {f_ChangePassword, "Confirm Password", f_ChangePassword->cxTextEdit2},
        {f_ChangePassword, "Change Password", f_ChangePassword->cxButton1},
        {f_UnpostRemarks, "Remarks to Unpost", f_UnpostRemarks->cxMemo1},
        {f_UnpostRemarks, "Unpost", f_UnpostRemarks->cxButton1},
        {f_UnpostRemarks, "Close", f_UnpostRemarks->cxButton2},
        {f_Main, "Date Admitted", f_Main->cxDateEdit1},
        {f_Main, "Filter", f_Main->cxComboBox1},
        {f_Main, "Search", f_Main->cxButtonEdit2},
        {f_Main, "Admitted", f_Main->rbAdmitted},
        {f_Main, "Discharged", f_Main->rbDischarged},
        {f_Main, "Auto-Refresh", f_Main->cxCheckBox1},
        {f_Users, "Add", f_Users->cxButton3},
        {f_Users, "Edit", f_Users->cxButton1},
        {f_Users, "Close", f_Users->cxButton2},
        {f_Users, "Search:", f_Users->cxButtonEdit1},
        {f_UserTemp, "Username :", f_UserTemp->cxDBTextEdit1},
        {f_UserTemp, "Password  :", f_UserTemp->cxDBTextEdit2},
        {f_UserTemp, "Show password", f_UserTemp->cxButton1},
        {f_UserTemp, "Name        :", f_UserTemp->cxDBTextEdit3},
        {f_UserTemp, "Physician :", f_UserTemp->cxDBLookupComboBox1},
        {f_UserTemp, "Pharmacy Access", f_UserTemp->cxDBCheckBox1},
        {f_UserTemp, "Post Record", f_UserTemp->cxDBCheckBox2},
        {f_UserTemp, "Save", f_UserTemp->cxButton3},
        {f_ChangeLogs, "UPDATE", f_ChangeLogs->cxButton1},
        {f_ChangeLogs, "Bug Fixes", f_ChangeLogs->cxMemo1},
        {f_ChangeLogs, "What's New", f_ChangeLogs->cxMemo2},
    };
    for (const auto& n : named)
        EXPECT_TRUE(findAllByAccessibleName(n.window, QLatin1String(n.name)).contains(n.control)) << n.name;
}

TEST_F(Windows, MainWindowStartsWithTheListClosedAndRightsOff)
{
    EXPECT_EQ(f_Main->windowTitle(), QStringLiteral("QOR - CF4 V2.02"));
    EXPECT_FALSE(f_Main->Users1->isEnabled());
    EXPECT_FALSE(f_Main->Unpost1->isEnabled());
    EXPECT_FALSE(f_Main->tmr_Refresh->isActive());
    EXPECT_FALSE(f_Main->tmr_Update->isActive());
    EXPECT_FALSE(f_Main->cxCheckBox1->isChecked());
    EXPECT_EQ(f_Main->AGreenStyle.background, QColor(0, 128, 0));
    EXPECT_EQ(f_Main->AYellowStyle.background, QColor(255, 255, 0));
    EXPECT_EQ(shell(), f_Main);
    EXPECT_EQ(f_Main->cxComboBox1->count(), 3);
    EXPECT_EQ(f_Main->cxComboBox1->itemText(2), QStringLiteral("HOSPNO"));
}

TEST_F(Windows, DialogsHaveTheirSizes)
{
    EXPECT_EQ(f_UnpostRemarks->size(), QSize(457, 211));
    EXPECT_EQ(f_Progress->size(), QSize(541, 91));
    EXPECT_EQ(f_Login->edit_username->maxLength(), 10);
    EXPECT_EQ(f_Login->edit_password->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f_ChangePassword->cxTextEdit1->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f_Users->size(), QSize(558, 287));
    EXPECT_EQ(f_UserTemp->size(), QSize(380, 187));
    EXPECT_EQ(f_ChangeLogs->width(), 452);
}

TEST_F(Windows, ProgressWindowCountsTheRecords)
{
    f_Progress->setWindowTitle(QStringLiteral("Generating medicine record"));
    f_Progress->show();
    f_Progress->start(3);
    EXPECT_EQ(f_Progress->cxProgressBar1->maximum(), 3);
    for (int i = 1; i <= 3; ++i)
        f_Progress->step(i, 3);
    EXPECT_EQ(f_Progress->cxProgressBar1->value(), 3);
    EXPECT_EQ(f_Progress->cxLabel1->text(), QStringLiteral("Loading Record of 3 of 3"));
    f_Progress->close();
    EXPECT_FALSE(f_Progress->isVisible());
}

namespace {

// WCAG's contrast ratio of two colours.
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& c) {
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

} // namespace

TEST(Look, LockedTextIsReadableAndStillLooksLocked)
{
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_TRUE(app);
    const QPalette before = QApplication::palette();
    const QString sheet = app->styleSheet();
    const QString style = app->style()->name();
    ASSERT_TRUE(app::applyQorStyle(*app));
    const QPalette p = QApplication::palette();
    // A posted summary's text boxes, check boxes, labels and buttons.
    const std::pair<QPalette::ColorRole, QPalette::ColorRole> pairs[] = {
        {QPalette::Text, QPalette::Base}, {QPalette::WindowText, QPalette::Window},
        {QPalette::ButtonText, QPalette::Button}, {QPalette::Text, QPalette::Window}};
    for (const auto& [text, background] : pairs)
        EXPECT_GE(contrast(p.color(QPalette::Disabled, text), p.color(QPalette::Disabled, background)), 4.5)
            << int(text) << " on " << int(background);
    // Locked, and seen to be: the box is not white, the text greyer than live text.
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::Base), p.color(QPalette::Active, QPalette::Base));
    EXPECT_NE(p.color(QPalette::Disabled, QPalette::Text), p.color(QPalette::Active, QPalette::Text));
    app->setStyleSheet(sheet);
    app->setStyle(style);
    QApplication::setPalette(before);
}
