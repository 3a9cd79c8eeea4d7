#pragma once
// The ICD browser ("Select ICD") as a user sees it.
class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QWidget;

namespace qor {
class DatasetGrid;
}

namespace qor::test {

class IcdBrowserScreen {
public:
    explicit IcdBrowserScreen(QWidget& dialog) : dialog_(&dialog) {}

    QWidget& window() const { return *dialog_; }

    QComboBox* filter() const;        // "Filter": "Code" or "Description"
    QLineEdit* search() const;        // "Search"
    QAction* searchButton() const;    // the "Search" button inside the search box
    qor::DatasetGrid* codes() const;  // "ICD Codes"
    QPushButton* ok() const;          // "OK"
    QPushButton* cancel() const;      // "Cancel"

private:
    QWidget* dialog_;
};

} // namespace qor::test
