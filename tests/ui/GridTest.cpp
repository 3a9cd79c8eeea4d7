#include "DatasetGrid.h"
#include "MemTable.h"
#include "MessageRecorder.h"
#include "UiTest.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace qor;

namespace {

FieldList listFields()
{
    return {fId(), fStr("PATNAME", 100), fTs("DATETIMEADMITTED"), fDec("AMOUNT"),
            fStr("CF4POSTED", 1), fStr("ADMITINGDIAGNOSIS", 255), fStr("DISPOSITION", 55)};
}

const QColor kGreen(0, 200, 0);
const QColor kYellow(255, 255, 0);

QVector<GridColumn> listColumns()
{
    GridColumn id{"HOSPREC NO.", "ID"};
    id.footer = {FooterSummary::Kind::Count, "No of Pat(s): ###,###"};
    GridColumn name{"PATIENT NAME", "PATNAME"};
    name.style = [](const Dataset& ds, int row) {
        const QString posted = ds.valueAt(row, "CF4POSTED").toString();
        return posted == "Y" ? CellStyle{kGreen, {}} : posted == "N" ? CellStyle{kYellow, {}} : CellStyle{};
    };
    GridColumn admitted{"DATETIME ADMITTED", "DATETIMEADMITTED"};
    admitted.format = "mm/dd/yyyy hh:nn AM/PM";
    GridColumn amount{"AMOUNT", "AMOUNT", Qt::AlignRight | Qt::AlignVCenter, "###,###,##0.00"};
    amount.footer = {FooterSummary::Kind::Sum, "###,###,##0.00"};
    GridColumn posted{"POSTED", "CF4POSTED"};
    posted.image = [](const QVariant& v) {
        QPixmap mark(8, 8);
        mark.fill(v.toString() == "Y" ? Qt::green : Qt::red);
        return QIcon(mark);
    };
    GridColumn diagnosis{"ADMITTING DIAGNOSIS", "ADMITINGDIAGNOSIS"};
    diagnosis.wordWrap = true;
    GridColumn disposition{"DISPOSITION", "DISPOSITION"};
    disposition.visible = false;
    return {id, name, admitted, amount, posted, diagnosis, disposition};
}

class Grid : public ::testing::Test {
protected:
    Grid() : list("brw_IpdList", listFields(), true)
    {
        list.appendRow({{"ID", 30}, {"PATNAME", "DELA CRUZ, JUAN"}, {"CF4POSTED", "Y"}, {"AMOUNT", 1234.5},
                        {"DATETIMEADMITTED", QDateTime(QDate(2024, 3, 31), QTime(23, 59))}});
        list.appendRow({{"ID", 20}, {"PATNAME", "SANTOS, ANA"}, {"CF4POSTED", "N"}, {"AMOUNT", 0.25}});
        list.appendRow({{"ID", 10}, {"PATNAME", "REYES, PEDRO"}, {"CF4POSTED", "E"}});
        list.first();
        grid = w.add(new DatasetGrid);
        grid->setDataset(list, listColumns());
        w.resize(800, 400);
        w.activate();
    }

    QString cell(int row, int column) const
    {
        return grid->model()->data(grid->model()->index(row, column)).toString();
    }

    MessageRecorder recorder;
    MemTable list;
    test::Window w;
    DatasetGrid* grid;
};

} // namespace

TEST_F(Grid, CellsShowFormattedValues)
{
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(grid->model()->headerData(1, Qt::Horizontal).toString(), "PATIENT NAME");
    EXPECT_EQ(cell(0, 0), "30");
    EXPECT_EQ(cell(0, 1), "DELA CRUZ, JUAN");
    EXPECT_EQ(cell(0, 2), "03/31/2024 11:59 PM");
    EXPECT_EQ(cell(0, 3), "1,234.50");
    EXPECT_EQ(cell(2, 3), "");
    EXPECT_EQ(grid->model()->data(grid->model()->index(0, 3), Qt::TextAlignmentRole).toInt(),
              int(Qt::AlignRight | Qt::AlignVCenter));
}

TEST_F(Grid, StyleCallbackColoursOnlyItsColumn)
{
    struct Case {
        int row;
        QVariant background;
    };
    const Case cases[] = {{0, QBrush(kGreen)}, {1, QBrush(kYellow)}, {2, QVariant()}};
    for (const auto& c : cases) {
        EXPECT_EQ(grid->model()->data(grid->model()->index(c.row, 1), Qt::BackgroundRole), c.background)
            << c.row;
        EXPECT_FALSE(grid->model()->data(grid->model()->index(c.row, 0), Qt::BackgroundRole).isValid());
    }
}

TEST_F(Grid, ImageColumnShowsAPictureInsteadOfText)
{
    const QModelIndex posted = grid->model()->index(0, 4);
    EXPECT_EQ(grid->model()->data(posted).toString(), "");
    EXPECT_FALSE(grid->model()->data(posted, Qt::DecorationRole).value<QIcon>().isNull());
}

TEST_F(Grid, FooterSummariesFollowTheRows)
{
    EXPECT_EQ(grid->footerText(0), "No of Pat(s): 3");
    EXPECT_EQ(grid->footerText(3), "1,234.75");
    EXPECT_EQ(grid->footerText(1), "");
    list.appendRow({{"ID", 5}, {"AMOUNT", 1000}});
    EXPECT_EQ(grid->footerText(0), "No of Pat(s): 4");
    EXPECT_EQ(grid->footerText(3), "2,234.75");
}

TEST_F(Grid, EmptyListShowsNoDataToDisplay)
{
    EXPECT_FALSE(grid->isShowingEmptyText());
    list.emptyTable();
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_TRUE(grid->isShowingEmptyText());
    EXPECT_EQ(grid->emptyText(), "No Data To Display");
    EXPECT_EQ(grid->footerText(0), "No of Pat(s): ");
    list.appendRow({{"ID", 1}});
    EXPECT_FALSE(grid->isShowingEmptyText());
}

TEST_F(Grid, SelectionAndCursorMoveTogether)
{
    QTableView* view = grid->view();
    EXPECT_EQ(view->currentIndex().row(), 0);
    list.setRecNo(2);
    EXPECT_EQ(view->currentIndex().row(), 2);

    const QRect second = view->visualRect(grid->model()->index(1, 1));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(list.recNo(), 1);

    int opened = -1;
    QObject::connect(grid, &DatasetGrid::rowDoubleClicked, [&](int row) { opened = row; });
    const QRect third = view->visualRect(grid->model()->index(2, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, third.center());
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third.center());
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(list.recNo(), 2);
}

TEST_F(Grid, ArrowKeysMoveTheCursorWhenTheFirstColumnIsHidden)
{
    QVector<GridColumn> columns = listColumns();
    columns[0].visible = false; // a list keyed by a hidden ID
    grid->setDataset(list, columns);
    list.first();
    QTableView* view = grid->view();
    view->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(list.recNo(), 1);
    list.setRecNo(2); // the cursor moved by the program keeps the keys working
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(list.recNo(), 1);
}

TEST_F(Grid, ColumnsCanBeShownByField)
{
    EXPECT_FALSE(grid->isColumnVisible("DISPOSITION"));
    grid->setColumnVisible("DISPOSITION", true);
    EXPECT_TRUE(grid->isColumnVisible("DISPOSITION"));
    int total = 0;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        total += grid->view()->columnWidth(c);
    EXPECT_EQ(total, grid->view()->viewport()->width()); // the columns share the width
}

TEST_F(Grid, WrappedTextMakesTheRowTaller)
{
    const int plain = grid->view()->rowHeight(1);
    list.setRecNo(1);
    list.edit();
    list.setValue("ADMITINGDIAGNOSIS",
                  "COMMUNITY ACQUIRED PNEUMONIA MODERATE RISK WITH ACUTE GASTROENTERITIS AND "
                  "MODERATE DEHYDRATION, HYPERTENSIVE CARDIOVASCULAR DISEASE");
    list.post();
    EXPECT_GT(grid->view()->rowHeight(1), plain);
}

TEST(GridRows, ALongListSizesOnlyTheRowsOnScreen)
{
    MessageRecorder recorder;
    MemTable list("brw_IpdList", listFields(), true);
    const QString longText = QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA MODERATE RISK WITH ACUTE GASTROENTERITIS AND "
                                            "MODERATE DEHYDRATION, HYPERTENSIVE CARDIOVASCULAR DISEASE");
    for (int i = 0; i < 5000; ++i)
        list.appendRow({{"ID", i}, {"PATNAME", QStringLiteral("PATIENT %1").arg(i)}, {"ADMITINGDIAGNOSIS", longText}});
    list.first();
    test::Window w;
    auto* grid = w.add(new DatasetGrid);
    grid->setDataset(list, listColumns());
    w.resize(800, 400);
    w.activate();
    QCoreApplication::processEvents();

    QTableView* view = grid->view();
    EXPECT_NE(view->verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    const int unmeasured = view->verticalHeader()->defaultSectionSize();
    EXPECT_GT(view->rowHeight(0), unmeasured); // on screen: grown to its wrapped text
    EXPECT_EQ(view->rowHeight(4000), unmeasured); // far below: never laid out

    // Scrolled there, those rows grow as they come into view.
    list.setRecNo(4000);
    QCoreApplication::processEvents();
    EXPECT_GT(view->rowHeight(4000), unmeasured);
    EXPECT_EQ(view->rowHeight(4000), view->rowHeight(0));
    EXPECT_EQ(view->rowHeight(2000), unmeasured);

    // Narrower columns wrap into more lines: the rows on screen are measured again.
    const int before = view->rowHeight(4000);
    w.resize(400, 400);
    QCoreApplication::processEvents();
    EXPECT_GT(view->rowHeight(4000), before);
}
