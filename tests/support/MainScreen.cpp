/*
 * Drives the main window as a user would: controls are found by accessible name through the Find
 * helpers, menus and the list's popup by caption, and clicks and keys go through QTest. Searches
 * wait on the window's own search, so later reads of the list see the new rows. A lookup that
 * finds nothing records a test failure and returns null or an empty value.
 */
#include "MainScreen.h"

#include "DatasetGrid.h"
#include "Find.h"
#include "Tf_Main.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace qor::test {

namespace {

// Any widget other than the main window records a failure and gives null, which each caller below
// checks before use.
Tf_Main* mainWindow(QWidget* w)
{
    auto* main = qobject_cast<Tf_Main*>(w);
    if (!main)
        ADD_FAILURE() << "not the main window";
    return main;
}

// The centre of the row's first cell in viewport coordinates, where the mouse events below are
// aimed.
QPoint rowCentre(QTableView* view, int row)
{
    return view->visualRect(view->model()->index(row, 0)).center();
}

} // namespace

QAction* MainScreen::menuItem(const QString& caption) const { return action(window_, caption); }

void MainScreen::choose(const QString& caption) const
{
    if (QAction* item = menuItem(caption))
        item->trigger(); // does nothing while disabled, as a click on a greyed item
}

QAction* MainScreen::menuItem(const QString& menu, const QString& caption) const
{
    QList<QAction*> found;
    // Menus with no title are skipped; an item found in two menus of the same title counts twice
    // and fails.
    for (QMenu* m : window_->findChildren<QMenu*>())
        if (!m->title().isEmpty() && spoken(m->title()) == spoken(menu))
            for (QAction* a : m->actions())
                if (spoken(a->text()) == spoken(caption))
                    found << a;
    if (found.size() == 1)
        return found.first();
    ADD_FAILURE() << found.size() << " items \"" << caption.toStdString() << "\" in the menu \"" << menu.toStdString()
                  << '"';
    return nullptr;
}

void MainScreen::chooseFromMenu(const QString& menu, const QString& caption) const
{
    if (QAction* item = menuItem(menu, caption))
        item->trigger(); // does nothing while disabled, as a click on a greyed item
}

QDateEdit* MainScreen::admittedFrom() const
{
    // Captioned by the date the range filters on: the admission, or the discharge.
    for (const QString& caption : {QStringLiteral("Date Admitted"), QStringLiteral("Date Discharged")}) {
        // allNamed, not named, so a missing caption fails nothing here: the first caption with
        // exactly one date field wins, and when neither has one, named below reports the failure
        // for "Date Admitted".
        const QList<QDateEdit*> found = allNamed<QDateEdit>(window_, caption);
        if (found.size() == 1)
            return found.first();
    }
    return named<QDateEdit>(window_, QStringLiteral("Date Admitted"));
}
QDateEdit* MainScreen::admittedTo() const { return named<QDateEdit>(window_, QStringLiteral("to")); }
QComboBox* MainScreen::filter() const { return named<QComboBox>(window_, QStringLiteral("Filter")); }
QLineEdit* MainScreen::searchBox() const { return named<QLineEdit>(window_, QStringLiteral("Search")); }
QRadioButton* MainScreen::admitted() const { return named<QRadioButton>(window_, QStringLiteral("Admitted")); }
QRadioButton* MainScreen::discharged() const { return named<QRadioButton>(window_, QStringLiteral("Discharged")); }
QCheckBox* MainScreen::autoRefresh() const { return named<QCheckBox>(window_, QStringLiteral("Auto-Refresh")); }

void MainScreen::setDates(const QDate& from, const QDate& to) const
{
    admittedFrom()->setDate(from);
    admittedTo()->setDate(to);
}

void MainScreen::choose(bool discharged, int filterIndex) const
{
    // The radio button gets a real mouse click, while the filter's index is set directly, which
    // still emits the combo box's change signals.
    QTest::mouseClick(discharged ? this->discharged() : admitted(), Qt::LeftButton);
    filter()->setCurrentIndex(filterIndex);
}

void MainScreen::searchByEnter(const QString& text) const
{
    QLineEdit* box = searchBox();
    box->setFocus();
    // Select-all and then Delete empties the box, whatever it held, before the typing starts.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    for (const QChar c : text) // any letters; QTest::keyClicks knows Latin-1 only
        QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(waitForList());
}

void MainScreen::pressSearchButton() const
{
    // The button inside the box: the box's only action.
    QLineEdit* box = searchBox();
    // In a void method ASSERT_EQ returns from this method only, so nothing is triggered when the
    // box has no action or several.
    ASSERT_EQ(box->actions().size(), 1);
    box->actions().first()->trigger();
    EXPECT_TRUE(waitForList());
}

QTableView* MainScreen::listView() const { return named<QTableView>(window_, QStringLiteral("Patient list")); }

DatasetGrid* MainScreen::list() const
{
    // The walk starts at the named view itself and climbs its parents to the first DatasetGrid.
    for (QWidget* w = listView(); w; w = w->parentWidget())
        if (auto* grid = qobject_cast<DatasetGrid*>(w))
            return grid;
    ADD_FAILURE() << "the patient list is no grid";
    return nullptr;
}

void MainScreen::clickRow(int row) const
{
    QTableView* view = listView();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rowCentre(view, row));
}

void MainScreen::doubleClickRow(int row) const
{
    QTableView* view = listView();
    const QPoint at = rowCentre(view, row);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
}

QMenu* MainScreen::openListMenu(int row) const
{
    QTableView* view = listView();
    // With no row the menu is asked for at (5, 5) of the viewport, a point inside the list
    // whatever its rows; with a row, a right-click on it comes first, as a user's press would.
    const QPoint at = row >= 0 ? rowCentre(view, row) : QPoint(5, 5);
    if (row >= 0)
        QTest::mouseClick(view->viewport(), Qt::RightButton, {}, at);
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, view->viewport()->mapToGlobal(at));
    // sendEvent delivers the request at once, so a menu that the view shows as a popup is already
    // the active popup when it is read below.
    QApplication::sendEvent(view->viewport(), &request);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        ADD_FAILURE() << "the list opened no popup menu";
    return menu;
}

QAction* MainScreen::listMenuItem(const QString& caption, int row) const
{
    QMenu* menu = openListMenu(row);
    if (!menu)
        return nullptr;
    QAction* found = nullptr;
    // With no break, the last of several items sharing the caption wins; the menu is closed in
    // every case before returning.
    for (QAction* a : menu->actions())
        if (spoken(a->text()) == spoken(caption))
            found = a;
    menu->close();
    if (!found)
        ADD_FAILURE() << "no item \"" << caption.toStdString() << "\" in the list's popup menu";
    return found;
}

void MainScreen::chooseFromListMenu(const QString& caption, int row) const
{
    if (QAction* item = listMenuItem(caption, row))
        item->trigger(); // a greyed item does nothing
}

QString MainScreen::legend(const QString& state) const
{
    // The counters have no caption beside them: their own text says what they count.
    QStringList found;
    // A label counts when its text starts with the state and " (", as "Draft (0)" for "Draft";
    // zero or several matches fail and return an empty string through value(0).
    for (QLabel* l : window_->findChildren<QLabel*>())
        if (l->text().startsWith(state + QStringLiteral(" (")))
            found << l->text();
    if (found.size() != 1)
        ADD_FAILURE() << found.size() << " legend entries for " << state.toStdString();
    return found.value(0);
}

QString MainScreen::signedInUser() const
{
    auto* bar = window_->findChild<QStatusBar*>();
    if (!bar) {
        ADD_FAILURE() << "no status bar";
        return {};
    }
    // The first status bar label starting "User : " is returned whole, prefix included; when none
    // matches, the result is empty and no failure is recorded.
    for (QLabel* l : bar->findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("User : ")))
            return l->text();
    return {};
}

bool MainScreen::waitForList() const
{
    Tf_Main* main = mainWindow(window_);
    // Waiting is left to the window's own waitForSearch; a widget that is not the main window
    // records a failure and gives false.
    return main && main->waitForSearch();
}

QTimer* MainScreen::timerByObjectName(const char* name) const
{
    // Only direct children of the window are searched, so a timer of that name deeper down is not
    // found.
    auto* timer = window_->findChild<QTimer*>(QLatin1String(name), Qt::FindDirectChildrenOnly);
    if (!timer)
        ADD_FAILURE() << "no timer " << name;
    return timer;
}

QTimer* MainScreen::refreshTimerByObjectName() const { return timerByObjectName("tmr_Refresh"); }
QTimer* MainScreen::updateTimerByObjectName() const { return timerByObjectName("tmr_Update"); }

QSystemTrayIcon* MainScreen::trayIcon() const
{
    auto* icon = window_->findChild<QSystemTrayIcon*>();
    if (!icon)
        ADD_FAILURE() << "no tray icon";
    return icon;
}

bool MainScreen::programEnding() const
{
    Tf_Main* main = mainWindow(window_);
    return main && main->terminationRequested();
}

QDateTime MainScreen::releaseMomentLastRead() const
{
    Tf_Main* main = mainWindow(window_);
    // The window's exactDate, or an invalid QDateTime when the widget is not the main window.
    return main ? main->exactDate : QDateTime();
}

QDateTime MainScreen::thisBuildsReleaseMoment() const
{
    Tf_Main* main = mainWindow(window_);
    // The window's dateUpdated, with the same invalid fallback.
    return main ? main->dateUpdated : QDateTime();
}

} // namespace qor::test
