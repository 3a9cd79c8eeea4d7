// Opening a patient from the list: the list waits while the editor is open.
#include "AppFixture.h"

#include "EditorScreen.h"
#include "MainScreen.h"
#include "Tf_Main.h"
#include "Tf_RFA.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::test;

class ViewPatient : public AppOnEngine {
protected:
    qint64 currentId() const { return dm_1->brw_IpdList.value(QStringLiteral("ID")).toLongLong(); }
};

TEST_P(ViewPatient, TheListWaitsWhileTheEditorIsOpen)
{
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    const MainScreen main(f_Main);
    f_Main->show();
    main.autoRefresh()->setChecked(true);
    ASSERT_GT(dm_1->brw_IpdList.recordCount(), 1);
    const qint64 second = dm_1->brw_IpdList.valueAt(1, QStringLiteral("ID")).toLongLong();
    QTimer* refresh = main.refreshTimerByObjectName();
    QAction* viewPatient = main.menuItem(QStringLiteral("View Patient"));

    main.doubleClickRow(1);
    EXPECT_TRUE(f_RFA->isVisible());
    EXPECT_EQ(EditorScreen(f_RFA).admissionShown(), second);
    EXPECT_FALSE(viewPatient->isEnabled());
    EXPECT_FALSE(refresh->isActive());
    EXPECT_FALSE(main.listMenuItem(QStringLiteral("Unpost"))->isEnabled());

    main.doubleClickRow(0); // only brings the open editor forward
    EXPECT_EQ(EditorScreen(f_RFA).admissionShown(), second);

    f_RFA->close();
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_TRUE(viewPatient->isEnabled());
    EXPECT_TRUE(main.listMenuItem(QStringLiteral("Unpost"))->isEnabled());
    EXPECT_TRUE(refresh->isActive());
    // The admission opened is the one the next search returns to, not the row clicked since.
    main.searchByEnter(QString());
    EXPECT_EQ(currentId(), second);
}

TEST_P(ViewPatient, TheListWorksByKeyboard)
{
    startAs(QStringLiteral("ADMIN"), QStringLiteral("admin123"));
    const MainScreen main(f_Main);
    f_Main->show();
    QApplication::setActiveWindow(f_Main);
    QTableView* view = main.listView();
    ASSERT_GT(dm_1->brw_IpdList.recordCount(), 2);

    // Tab leaves the date boxes and the list in one press each.
    main.admittedFrom()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(main.admittedFrom(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), main.admittedTo());
    QTest::keyClick(main.admittedTo(), Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), main.admittedTo());
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), view);

    // Enter on a row opens that patient, as a double-click does.
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Down);
    const qint64 chosen = currentId();
    EXPECT_EQ(dm_1->brw_IpdList.recNo(), 2);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_TRUE(f_RFA->isVisible());
    EXPECT_EQ(EditorScreen(f_RFA).admissionShown(), chosen);
    f_RFA->close();
    EXPECT_FALSE(f_RFA->isVisible());
    // Closing searches again and returns to the admission opened.
    ASSERT_TRUE(main.waitForList());
    EXPECT_EQ(currentId(), chosen);
}

INSTANTIATE_TEST_SUITE_P(Engines, ViewPatient, ::testing::Values(availableEngines().front()), paramLabel);
