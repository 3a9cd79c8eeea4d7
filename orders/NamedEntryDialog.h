#pragma once
#include "dm1/NamedEntries.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qor {
class Query;
}

// The one-field dialog that adds a frequency or a route to the hospital's list: "&Save"
// closes it with OK once a name is typed, "&Cancel" without.
class NamedEntryDialog : public QDialog {
    Q_OBJECT
protected:
    NamedEntryDialog(qor::NamedList list, qor::Query& row, const QString& objectName, const QString& caption,
                     QWidget* parent);
    void showEvent(QShowEvent* event) override; // FormShow: the box takes the focus

private:
    QLabel* lblDescription;
    QLineEdit* cxDBTextEdit1;
    QPushButton* btnSave;
    QPushButton* btnCancel;

    void saveClick();

    qor::NamedList list_;
    qor::Query& row_;
};
