#pragma once
// The dialog asking for the remark that goes with unposting, as a user sees it.
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace qor::test {

class UnpostRemarksScreen {
public:
    explicit UnpostRemarksScreen(QWidget& dialog) : dialog_(&dialog) {}

    QPlainTextEdit* remarks() const;  // "Remarks to Unpost"
    QPushButton* unpost() const;      // "Unpost"
    QPushButton* close() const;       // "Close"

private:
    QWidget* dialog_;
};

} // namespace qor::test
