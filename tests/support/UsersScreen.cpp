/*
 * Drives the Users window. Buttons, search box and table view come through named, and the grid is
 * found by walking up from the view. A row is clicked at its on-screen centre, and a search
 * retypes the box and then triggers the box's single action.
 */
#include "UsersScreen.h"

#include "DatasetGrid.h"
#include "Find.h"
#include "Typing.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace qor::test {

QPushButton* UsersScreen::add() const { return named<QPushButton>(window_, QStringLiteral("Add")); }
QPushButton* UsersScreen::edit() const { return named<QPushButton>(window_, QStringLiteral("Edit")); }
QPushButton* UsersScreen::close() const { return named<QPushButton>(window_, QStringLiteral("Close")); }
QLineEdit* UsersScreen::searchBox() const { return named<QLineEdit>(window_, QStringLiteral("Search:")); }
QTableView* UsersScreen::listView() const { return named<QTableView>(window_, QStringLiteral("Users")); }

DatasetGrid* UsersScreen::list() const
{
    // The walk starts at the view itself, so the view may be the grid or sit inside it. Reaching
    // the top without a grid records a non-fatal failure and returns nullptr.
    for (QWidget* w = listView(); w; w = w->parentWidget())
        if (auto* grid = qobject_cast<DatasetGrid*>(w))
            return grid;
    ADD_FAILURE() << "the users list is no grid";
    return nullptr;
}

void UsersScreen::clickRow(int row) const
{
    QTableView* view = listView();
    // The click lands on the viewport at the centre of the row's first cell, for example index(2,
    // 0) for row 2.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(row, 0)).center());
}

void UsersScreen::searchFor(const QString& text) const
{
    // The old text is replaced, not added to, before the button is triggered.
    retype(searchBox(), text);
    pressSearchButton();
}

void UsersScreen::pressSearchButton() const
{
    // The button inside the box: the box's only action.
    QLineEdit* box = searchBox();
    // With no action or more than one, the assertion returns from this function and nothing is
    // triggered.
    ASSERT_EQ(box->actions().size(), 1);
    box->actions().first()->trigger();
}

} // namespace qor::test
