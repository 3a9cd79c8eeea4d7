#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// New password and its confirmation; closes with OK only through its button (or Enter),
// which is usable only while both boxes hold the same text, as they are typed.
class Tf_ChangePassword : public QDialog {
    Q_OBJECT
public:
    explicit Tf_ChangePassword(QWidget* parent = nullptr);

    // The stored password column holds this many characters; a longer one is refused.
    static constexpr int kMaxPasswordLength = 10;

    // The button rule; leavingConfirmation says the confirmation box just lost the focus.
    void updateButton(bool leavingConfirmation);
    void cxButton1Click();
    // Enter in either box: the button when it is usable, else why it is not.
    void enterPressed();

    void clearPasswords();
    QString newPassword() const;

    QLineEdit* cxTextEdit1;
    QLineEdit* cxTextEdit2;
    QPushButton* cxButton1;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern Tf_ChangePassword* f_ChangePassword;
