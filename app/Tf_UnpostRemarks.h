#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Asks for the remark that goes with taking a posting back; the caller sets the caption and
// reads the text. "Unpost" refuses an empty remark and stays open with what was typed.
class Tf_UnpostRemarks : public QDialog {
    Q_OBJECT
public:
    explicit Tf_UnpostRemarks(QWidget* parent = nullptr);

    void clearRemark();
    QString remark() const; // as typed
    void cxButton1Click();  // "Unpost"

    QLabel* Label1;
    QPlainTextEdit* cxMemo1;
    QPushButton* cxButton2; // "Close": Rejected
    QPushButton* cxButton1; // "Unpost": Accepted
};

extern Tf_UnpostRemarks* f_UnpostRemarks;
