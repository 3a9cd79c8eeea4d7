#pragma once
// The main window as a user sees it: its menus, the list's filters, the patient list with its
// popup menu, the legend and the status bar, found by their names. What no control shows (the
// timers, whether the program is ending) is reached here alone, under names that say so.
#include <QDate>
#include <QDateTime>
#include <QString>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSystemTrayIcon;
class QTableView;
class QTimer;
class QWidget;

namespace qor {
class DatasetGrid;
}

namespace qor::test {

class MainScreen {
public:
    explicit MainScreen(QWidget* window) : window_(window) {}
    QWidget* window() const { return window_; }

    // A menu item or window action by its caption ("Log off", "Users", "View Patient").
    QAction* menuItem(const QString& caption) const;
    // Chooses it as the user does; a disabled item does nothing.
    void choose(const QString& caption) const;
    // An item of the menu bar's menu of that title ("Menu", "Settings"), and choosing it.
    QAction* menuItem(const QString& menu, const QString& caption) const;
    void chooseFromMenu(const QString& menu, const QString& caption) const;

    QDateEdit* admittedFrom() const; // "Date Admitted" ("Date Discharged" in Discharged mode)
    QDateEdit* admittedTo() const;   // "to"
    QComboBox* filter() const;       // "Filter"
    QLineEdit* searchBox() const;    // "Search"
    QRadioButton* admitted() const;
    QRadioButton* discharged() const;
    QCheckBox* autoRefresh() const;

    void setDates(const QDate& from, const QDate& to) const;
    // Clicks "Admitted" or "Discharged" and picks the filter (0 LASTNAME, 1 FIRSTNAME, 2 HOSPNO).
    void choose(bool discharged, int filter) const;
    // Clears the search box, types the text, presses Enter and waits for the rows.
    void searchByEnter(const QString& text) const;
    // Presses the search button inside the search box and waits for the rows.
    void pressSearchButton() const;

    qor::DatasetGrid* list() const;  // "Patient list"
    QTableView* listView() const;
    void clickRow(int row) const;
    // A user's double-click: a click first, as the view reacts only to a second press on the
    // row the first one chose.
    void doubleClickRow(int row) const;
    // Opens the list's popup menu over the row (or over the empty list for -1) and returns its
    // item; the menu is closed again.
    QAction* listMenuItem(const QString& caption, int row = -1) const;
    // Right-clicks the row (-1: the empty list) and chooses the item of the popup menu.
    void chooseFromListMenu(const QString& caption, int row = -1) const;

    // The legend's count of a state: "Empty (1)", "Draft (0)", "Posted (2)".
    QString legend(const QString& state) const;
    // The status bar's panel naming the signed-in user ("User : ...").
    QString signedInUser() const;

    // Lets events run until the running list search has shown its rows; false on timeout.
    bool waitForList() const;

    // What no control shows.
    QTimer* refreshTimerByObjectName() const; // tmr_Refresh: auto-refresh
    QTimer* updateTimerByObjectName() const;  // tmr_Update: the update check
    QSystemTrayIcon* trayIcon() const;
    bool programEnding() const;               // the program has been asked to end
    QDateTime releaseMomentLastRead() const;  // from the version server, invalid before any
    QDateTime thisBuildsReleaseMoment() const;

private:
    QTimer* timerByObjectName(const char* name) const;
    QMenu* openListMenu(int row) const;
    QWidget* window_;
};

} // namespace qor::test
