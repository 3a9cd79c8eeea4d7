// Opening a patient from the list: the list waits while the editor is open.
#include "AppFixture.h"

#include "DatasetGrid.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QCheckBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#ifdef QOR_WITH_EDITOR
#include "Tf_RFA.h"
#endif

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
#ifndef QOR_WITH_EDITOR
    GTEST_SKIP() << "built without the editor";
#else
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
#endif
}

INSTANTIATE_TEST_SUITE_P(Engines, ViewPatient, ::testing::Values(availableEngines().front()), paramLabel);
