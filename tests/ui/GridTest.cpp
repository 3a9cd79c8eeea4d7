/*
 * Exercises DatasetGrid over a MemTable: cell text and alignment, per-cell colours and pictures,
 * footer summaries, and the empty-list text. It also covers cursor and selection sync, keyboard
 * movement, column visibility and wrapped-row heights. The Grid fixture fills three rows and a
 * patient-list column set: a style callback on the name, an image callback on the posted flag, a
 * word-wrapped diagnosis and a hidden disposition. GridRows checks that only the rows on screen of
 * a long list are measured. PickGrid covers cells edited by picking from a second table, and Tab
 * leaving the grid.
 */
#include "DatasetGrid.h"
#include "MemTable.h"
#include "MessageRecorder.h"
#include "UiTest.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QIconEngine>
#include <QPainter>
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

// Tests address these columns by index: 0 ID, 1 name, 2 admitted, 3 amount, 4 posted, 5 diagnosis,
// 6 hidden disposition.
QVector<GridColumn> listColumns()
{
    GridColumn id{"HOSPREC NO.", "ID"};
    id.footer = {FooterSummary::Kind::Count, "No of Pat(s): ###,###"};
    GridColumn name{"PATIENT NAME", "PATNAME"};
    // Colours the name cell from another field of the same row: green for Y, yellow for N, nothing
    // otherwise.
    name.style = [](const Dataset& ds, int row) {
        const QString posted = ds.valueAt(row, "CF4POSTED").toString();
        return posted == "Y" ? CellStyle{kGreen, {}} : posted == "N" ? CellStyle{kYellow, {}} : CellStyle{};
    };
    GridColumn admitted{"DATETIME ADMITTED", "DATETIMEADMITTED"};
    admitted.format = "mm/dd/yyyy hh:nn AM/PM";
    GridColumn amount{"AMOUNT", "AMOUNT", Qt::AlignRight | Qt::AlignVCenter, "###,###,##0.00"};
    amount.footer = {FooterSummary::Kind::Sum, "###,###,##0.00"};
    GridColumn posted{"POSTED", "CF4POSTED"};
    // An 8 by 8 pixmap, green for Y and red for anything else.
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
        // Rows hold IDs 30, 20, 10 in that order; only the first has an admission time, and the
        // third has no amount.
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
        // Display-role text, as the cell shows it.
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
    // The third row has no AMOUNT, so its cell is empty rather than 0.00.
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
    // Row 2 has posted E, matched by neither branch, so its cell has no brush.
    const Case cases[] = {{0, QBrush(kGreen)}, {1, QBrush(kYellow)}, {2, QVariant()}};
    for (const auto& c : cases) {
        EXPECT_EQ(grid->model()->data(grid->model()->index(c.row, 1), Qt::BackgroundRole), c.background)
            << c.row;
        // Column 0 has no style callback, so it never gets a background.
        EXPECT_FALSE(grid->model()->data(grid->model()->index(c.row, 0), Qt::BackgroundRole).isValid());
    }
}

TEST_F(Grid, ImageColumnShowsAPictureInsteadOfText)
{
    const QModelIndex posted = grid->model()->index(0, 4);
    // The image column gives empty text and a non-null decoration instead.
    EXPECT_EQ(grid->model()->data(posted).toString(), "");
    EXPECT_FALSE(grid->model()->data(posted, Qt::DecorationRole).value<QIcon>().isNull());
}

namespace {

// A picture drawn to whatever rectangle it is given, as a theme's scalable icon is.
class StretchingIcon : public QIconEngine {
public:
    // Fills whatever rect it is given, so any stretching by the grid shows in the magenta area.
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode, QIcon::State) override
    {
        painter->fillRect(rect, Qt::magenta);
    }
    QIconEngine* clone() const override { return new StretchingIcon; }
};

// The magenta part of a cell as painted.
QRect markIn(const QImage& image, const QRect& cell)
{
    // Unites every magenta pixel into one bounding rect, which stays empty if there is none.
    QRect found;
    for (int y = cell.top(); y <= cell.bottom(); ++y)
        for (int x = cell.left(); x <= cell.right(); ++x)
            if (image.pixelColor(x, y) == QColor(Qt::magenta))
                found |= QRect(x, y, 1, 1);
    return found;
}

} // namespace

TEST_F(Grid, APictureKeepsItsShapeAndSizeOnShortAndTallRows)
{
    QVector<GridColumn> columns = listColumns();
    // An icon that fills its rect, in a widened cell, so a stretched drawing would show as a mark
    // that is not square.
    columns[4].image = [](const QVariant&) { return QIcon(new StretchingIcon); };
    columns[4].width = 200; // a wide cell
    grid->setDataset(list, columns);
    list.setRecNo(1);
    list.edit();
    // The repeated long text wraps row 1 onto several lines, making it much taller than row 0.
    list.setValue("ADMITINGDIAGNOSIS", QString("A LONG DIAGNOSIS THAT WRAPS ONTO SEVERAL LINES OF ITS CELL ").repeated(3));
    list.post();
    list.setRecNo(2);
    // Lets pending layout and row-height updates run before measuring.
    QCoreApplication::processEvents();
    QTableView* view = grid->view();
    ASSERT_GT(view->rowHeight(1), view->rowHeight(0) + 10);
    const QImage image = view->viewport()->grab().toImage();
    // visualRect is in logical pixels while the grabbed image is in device pixels, so the cell
    // rects are scaled by the ratio.
    const qreal ratio = image.devicePixelRatio();
    const auto cell = [&](int row) {
        const QRect r = view->visualRect(grid->model()->index(row, 4));
        return QRect((r.topLeft() * ratio), (r.size() * ratio));
    };
    const QRect shortMark = markIn(image, cell(0)), tallMark = markIn(image, cell(1));
    ASSERT_FALSE(shortMark.isEmpty());
    // The mark must be square, the same size in both rows, inside the short cell and centred
    // vertically to within one pixel.
    EXPECT_EQ(shortMark.width(), shortMark.height());
    EXPECT_EQ(shortMark.size(), tallMark.size());
    EXPECT_TRUE(cell(0).contains(shortMark));
    EXPECT_LE(qAbs(shortMark.center().y() - cell(0).center().y()), 1);
}

TEST_F(Grid, FooterSummariesFollowTheRows)
{
    // The count gives 3 rows, and the sum is 1234.5 + 0.25 (the third row has none) = 1,234.75;
    // the name column has no footer.
    EXPECT_EQ(grid->footerText(0), "No of Pat(s): 3");
    EXPECT_EQ(grid->footerText(3), "1,234.75");
    EXPECT_EQ(grid->footerText(1), "");
    // Appending a row with amount 1000 updates both footers: 4 rows and 2,234.75.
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
    // With no rows, the count's # pattern drops the zero and leaves only the prefix.
    EXPECT_EQ(grid->footerText(0), "No of Pat(s): ");
    list.appendRow({{"ID", 1}});
    EXPECT_FALSE(grid->isShowingEmptyText());
}

TEST_F(Grid, SelectionAndCursorMoveTogether)
{
    QTableView* view = grid->view();
    EXPECT_EQ(view->currentIndex().row(), 0);
    // Moving the dataset cursor moves the view's current row.
    list.setRecNo(2);
    EXPECT_EQ(view->currentIndex().row(), 2);

    const QRect second = view->visualRect(grid->model()->index(1, 1));
    // Clicking a row moves the dataset cursor to it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, second.center());
    EXPECT_EQ(list.recNo(), 1);

    int opened = -1;
    QObject::connect(grid, &DatasetGrid::rowDoubleClicked, [&](int row) { opened = row; });
    const QRect third = view->visualRect(grid->model()->index(2, 0));
    // The first click makes row 2 current; the double click then reports row 2 and leaves the
    // cursor there.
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
    // With column 0 hidden, Down and Up must still step the cursor by one row.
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
    // The column widths add up exactly to the viewport's width.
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
    // Posting longer text makes the row taller without reloading the grid.
    EXPECT_GT(grid->view()->rowHeight(1), plain);
}

TEST(GridRows, ALongListSizesOnlyTheRowsOnScreen)
{
    MessageRecorder recorder;
    MemTable list("brw_IpdList", listFields(), true);
    const QString longText = QStringLiteral("COMMUNITY ACQUIRED PNEUMONIA MODERATE RISK WITH ACUTE GASTROENTERITIS AND "
                                            "MODERATE DEHYDRATION, HYPERTENSIVE CARDIOVASCULAR DISEASE");
    // 5000 rows that all wrap the same text, so the test can tell measured rows from unmeasured
    // ones.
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
    // ResizeToContents would make the header measure every row.
    EXPECT_NE(view->verticalHeader()->sectionResizeMode(0), QHeaderView::ResizeToContents);
    const int unmeasured = view->verticalHeader()->defaultSectionSize();
    EXPECT_GT(view->rowHeight(0), unmeasured); // on screen: grown to its wrapped text
    // Row 4000 lies far below the 400-pixel-tall window, so it keeps the default height.
    EXPECT_EQ(view->rowHeight(4000), unmeasured); // far below: never laid out

    // Scrolled there, those rows grow as they come into view.
    list.setRecNo(4000);
    QCoreApplication::processEvents();
    EXPECT_GT(view->rowHeight(4000), unmeasured);
    // The same text and column widths give the same height as row 0, while row 2000, scrolled
    // past, keeps the default height.
    EXPECT_EQ(view->rowHeight(4000), view->rowHeight(0));
    EXPECT_EQ(view->rowHeight(2000), unmeasured);

    // Narrower columns wrap into more lines: the rows on screen are measured again.
    const int before = view->rowHeight(4000);
    w.resize(400, 400);
    QCoreApplication::processEvents();
    // Halving the window's width narrows the columns, so the row on screen wraps onto more lines.
    EXPECT_GT(view->rowHeight(4000), before);
}

namespace {

// A medicine record whose frequency is picked from a list, between two other controls.
class PickGrid : public ::testing::Test {
protected:
    PickGrid()
        : lines("tb_Drugs", {fStr("GENERIC", 50), fStr("DOSAGE", 30), fStr("FREQ", 50), fInt("FREQID")}, true),
          frequencies("brw_Frequency", {fInt("ID"), fStr("NAME", 30)}, true)
    {
        int id = 0;
        // IDs are assigned 1 to 6 in this order: BID 1, OD 2, Q12H 3, Q4H 4, Q6H 5, Q8H 6.
        for (const char* name : {"BID", "OD", "Q12H", "Q4H", "Q6H", "Q8H"}) // by name, as the list is read
            frequencies.appendRow({{"ID", ++id}, {"NAME", name}});
        lines.appendRow({{"GENERIC", "OMEPRAZOLE"}, {"FREQ", "OD"}, {"FREQID", 2}});
        lines.appendRow({{"GENERIC", "PARACETAMOL"}, {"FREQ", "Q4H"}, {"FREQID", 4}});
        lines.first();
        GridColumn generic{"GENERIC", "GENERIC"};
        GridColumn dosage{"DOSAGE", "DOSAGE"};
        dosage.editable = true;
        GridColumn frequency{"FREQUENCY", "FREQ"};
        frequency.editable = true;
        frequency.choices = &frequencies;
        frequency.choiceField = "NAME";
        // Picking a frequency also writes the chosen row's ID into FREQID.
        frequency.writesKey("ID", "FREQID");
        // before is the window's sink, ahead of the grid, and after is added behind it; Shift+Tab
        // and Tab out of the grid are expected to land on them.
        before = w.sink;
        grid = w.add(new DatasetGrid);
        grid->setDataset(lines, {generic, dosage, frequency});
        grid->setReadOnly(false);
        after = w.add(new QLineEdit);
        w.resize(600, 300);
        w.activate();
    }

    QTableView* view() const { return grid->view(); }
    QModelIndex cell(int row, const char* field) const
    {
        // Looks the column up by field name, so tests do not depend on column order.
        return grid->model()->index(row, grid->model()->columnOf(QLatin1String(field)));
    }
    // F2 on the cell, as a user opens it; returns what has the focus then.
    QWidget* open(int row, const char* field)
    {
        view()->setFocus(Qt::TabFocusReason);
        view()->setCurrentIndex(cell(row, field));
        QTest::keyClick(view(), Qt::Key_F2);
        return QApplication::focusWidget();
    }

    MessageRecorder recorder;
    MemTable lines;
    MemTable frequencies;
    test::Window w;
    QWidget* before = nullptr;
    DatasetGrid* grid = nullptr;
    QLineEdit* after = nullptr;
};

} // namespace

TEST_F(PickGrid, TypingPicksTheEntryThatStartsWithWhatWasTypedOrNone)
{
    // Typed text picks the first name that starts with it, ignoring case: Q1 gives Q12H (3), q4
    // gives Q4H (4), b gives BID (1). ZZ matches nothing, and an emptied editor also matches
    // nothing; both store an empty name and a null key.
    const struct {
        const char* typed;
        const char* name;
        QVariant id;
    } cases[] = {{"Q8H", "Q8H", 6}, {"Q8", "Q8H", 6}, {"q8h", "Q8H", 6}, {"Q1", "Q12H", 3},
                 {"q4", "Q4H", 4},  {"b", "BID", 1},   {"ZZ", "", QVariant()}, {"", "", QVariant()}};
    for (const auto& c : cases) {
        // Each case resets row 0 to OD with key 2, so every pick starts from the same stored
        // values.
        lines.setRecNo(0);
        lines.edit();
        lines.setValue("FREQ", "OD");
        lines.setValue("FREQID", 2);
        lines.post();
        QWidget* editor = open(0, "FREQ");
        ASSERT_TRUE(editor) << c.typed;
        if (*c.typed)
            QTest::keyClicks(editor, QLatin1String(c.typed));
        else
            QTest::keyClick(editor, Qt::Key_Backspace);
        // Sent to whatever has the focus, since after typing that may not be the widget open()
        // returned.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents(); // Enter commits once the editor has had the key
        EXPECT_EQ(lines.valueAt(0, "FREQ").toString(), QLatin1String(c.name)) << c.typed;
        EXPECT_EQ(lines.valueAt(0, "FREQID"), c.id) << c.typed;
        EXPECT_EQ(lines.valueAt(1, "FREQ").toString(), "Q4H") << c.typed; // the other line is untouched
    }
    // The recorder stays empty through all the cases.
    EXPECT_TRUE(recorder.isEmpty());
}

TEST_F(PickGrid, PickingFromTheListWritesTheEntrysKeyAndAnOldNameKeepsItsOwn)
{
    auto* combo = qobject_cast<QComboBox*>(open(1, "FREQ"));
    ASSERT_TRUE(combo);
    const int q6 = combo->findText("Q6H");
    combo->setCurrentIndex(q6);
    // activated is emitted by hand, as a choice made in the list would emit it; Q6H has ID 5.
    emit combo->activated(q6);
    EXPECT_EQ(lines.valueAt(1, "FREQ").toString(), "Q6H");
    EXPECT_EQ(lines.valueAt(1, "FREQID").toInt(), 5);

    // A name the list no longer offers stays, with its key, when the cell is only looked at.
    lines.setRecNo(1);
    lines.edit();
    // TID is not among the choices and 99 is not a listed ID; opening the cell and pressing Return
    // without typing must keep both.
    lines.setValue("FREQ", "TID");
    lines.setValue("FREQID", 99);
    lines.post();
    QWidget* editor = open(1, "FREQ");
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(lines.valueAt(1, "FREQ").toString(), "TID");
    EXPECT_EQ(lines.valueAt(1, "FREQID").toInt(), 99);
}

TEST_F(PickGrid, TabFromTheLastCellAndCtrlTabAnywhereLeaveTheGrid)
{
    // Tab walks the cells and leaves after the last one, forwards and backwards.
    view()->setFocus(Qt::TabFocusReason);
    view()->setCurrentIndex(cell(1, "DOSAGE"));
    // From DOSAGE, Tab moves to FREQ inside the grid; from FREQ, the last column, it leaves for
    // the line edit after the grid.
    QTest::keyClick(view(), Qt::Key_Tab);
    EXPECT_TRUE(view()->hasFocus());
    EXPECT_EQ(view()->currentIndex(), cell(1, "FREQ"));
    QTest::keyClick(view(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());

    view()->setFocus(Qt::TabFocusReason);
    view()->setCurrentIndex(cell(0, "GENERIC"));
    QTest::keyClick(view(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());

    // Ctrl+Tab (and Ctrl+Shift+Tab) from any cell.
    view()->setFocus(Qt::TabFocusReason);
    view()->setCurrentIndex(cell(0, "DOSAGE"));
    QTest::keyClick(view(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(after->hasFocus());
    view()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(view(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(before->hasFocus());

    // From a cell being edited: what was typed is kept on the way out.
    QWidget* editor = open(1, "FREQ");
    // Q6 followed by Tab stores the matching Q6H before the focus leaves.
    QTest::keyClicks(editor, "Q6");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(lines.valueAt(1, "FREQ").toString(), "Q6H");
    editor = open(0, "DOSAGE");
    QTest::keyClicks(editor, "1 TAB");
    // Ctrl+Tab from a plain text editor also commits what was typed before leaving.
    QTest::keyClick(editor, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(after->hasFocus());
    EXPECT_EQ(lines.valueAt(0, "DOSAGE").toString(), "1 TAB");
    EXPECT_TRUE(recorder.isEmpty());
}
