#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Asks for the remark that goes with taking a posting back. It has no rules of its own; the
// caller sets the caption and reads the text.
class Tf_UnpostRemarks : public QDialog {
    Q_OBJECT
public:
    explicit Tf_UnpostRemarks(QWidget* parent = nullptr);

    QLabel* Label1;
    QPlainTextEdit* cxMemo1;
    QPushButton* cxButton2; // "Close": Rejected
    QPushButton* cxButton1; // "Unpost": Accepted
};

extern Tf_UnpostRemarks* f_UnpostRemarks;
