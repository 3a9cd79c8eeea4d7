#pragma once
// The Users window as a user sees it.
#include <QString>

class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;

namespace qor {
class DatasetGrid;
}

namespace qor::test {

class UsersScreen {
public:
    explicit UsersScreen(QWidget* window) : window_(window) {}

    QPushButton* add() const;    // "Add"
    QPushButton* edit() const;   // "Edit"
    QPushButton* close() const;  // "Close"
    QLineEdit* searchBox() const; // "Search:"
    qor::DatasetGrid* list() const; // "Users"
    QTableView* listView() const;
    void clickRow(int row) const;

    // Types the text into the search box (as it was) and presses the button inside the box.
    void searchFor(const QString& text) const;
    void pressSearchButton() const;

private:
    QWidget* window_;
};

} // namespace qor::test
