#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace qor::app {
struct NotesView;
}

// "Update Logs": the newest release's moment, its bug fixes and what is new, and the button
// that starts the update.
class Tf_ChangeLogs : public QDialog {
    Q_OBJECT
public:
    explicit Tf_ChangeLogs(QWidget* parent = nullptr);

    // Fills the boxes and sets the height: both boxes, or the first one alone.
    void setNotes(const qor::app::NotesView& view);

    void FormShow();      // caption and release moment, each time it is shown
    void cxButton1Click(); // "UPDATE"

    QLabel* cxLabel1;       // the program's title
    QLabel* cxLabel2;       // the release moment
    QPushButton* cxButton1; // UPDATE
    QLabel* cxLabel3;       // heading of the first box
    QPlainTextEdit* cxMemo1;
    QLabel* cxLabel4;       // "What's New" over the second box
    QPlainTextEdit* cxMemo2;

    static constexpr int kShortHeight = 245;
    static constexpr int kFullHeight = 420;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* icon3_;
    QLabel* icon4_;
};

extern Tf_ChangeLogs* f_ChangeLogs;
