// Opening a patient from the list: the list waits while the editor is open.
#include "AppFixture.h"

#include "DatasetGrid.h"
#include "Tf_Main.h"
#include "Tf_RFA.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QApplication>
#include <QDateEdit>
#include <QCheckBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::test;

class ViewPatient : public AppOnEngine {
protected:
    void doubleClickRow(int row)
    {
        QTableView* view = f_Main->cxGrid1->view();
        const QRect cell = view->visualRect(view->model()->index(row, 0));
        // A user's double-click starts with a click: the view only reacts to a second press on
        // the row the first one chose.
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
        QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, cell.center());
    }
};

TEST_P(ViewPatient, TheListWaitsWhileTheEditorIsOpen)
{
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    f_Main->show();
    f_Main->cxCheckBox1->setChecked(true);
    ASSERT_GT(dm_1->brw_IpdList.recordCount(), 1);
    const qint64 second = dm_1->brw_IpdList.valueAt(1, QStringLiteral("ID")).toLongLong();

    doubleClickRow(1);
    EXPECT_TRUE(f_RFA->isVisible());
    EXPECT_EQ(f_Main->hospid, second);
    EXPECT_FALSE(f_Main->ViewPat->isEnabled());
    EXPECT_FALSE(f_Main->tmr_Refresh->isActive());
    EXPECT_FALSE(f_Main->Unpost1->isEnabled());

    doubleClickRow(0); // only brings the open editor forward
    EXPECT_EQ(f_Main->hospid, second);

    f_Main->editorClosed();
    EXPECT_TRUE(f_Main->ViewPat->isEnabled());
    EXPECT_TRUE(f_Main->Unpost1->isEnabled());
    EXPECT_TRUE(f_Main->tmr_Refresh->isActive());
}

TEST_P(ViewPatient, TheListWorksByKeyboard)
{
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    f_Main->show();
    QApplication::setActiveWindow(f_Main);
    QTableView* view = f_Main->cxGrid1->view();
    ASSERT_GT(dm_1->brw_IpdList.recordCount(), 2);

    // Tab leaves the date boxes and the list in one press each.
    f_Main->cxDateEdit1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(f_Main->cxDateEdit1, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), f_Main->cxDateEdit2);
    QTest::keyClick(f_Main->cxDateEdit2, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), f_Main->cxDateEdit2);
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), view);

    // Enter on a row opens that patient, as a double-click does.
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    const qint64 chosen = dm_1->brw_IpdList.value(QStringLiteral("ID")).toLongLong();
    EXPECT_EQ(dm_1->brw_IpdList.recNo(), 2);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(f_RFA->isVisible());
    EXPECT_EQ(f_RFA->refid, chosen);
    EXPECT_EQ(f_Main->hospid, chosen);
    f_RFA->hide();
    f_Main->editorClosed();
}

INSTANTIATE_TEST_SUITE_P(Engines, ViewPatient, ::testing::Values(availableEngines().front()), paramLabel);
