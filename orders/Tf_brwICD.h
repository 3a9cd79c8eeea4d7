#pragma once
#include "dm1/Diagnoses.h"

#include <QDialog>
#include <optional>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace qor {
class DatasetGrid;
}

// The ICD browser: the hospital's ICD-10 list searched by code or by title, a code picked
// with "OK". Its search mode and text are kept from one use to the next within a run.
class Tf_brwICD : public QDialog {
    Q_OBJECT
public:
    explicit Tf_brwICD(QWidget* parent = nullptr);

    // Runs the search of the chosen mode (nothing without one) with the text.
    void search(const QString& filter);
    // The code the list's cursor is on; none while the list is empty.
    std::optional<qor::IcdCode> selectedCode() const;

    void FormShow();
    void cxButtonEdit2PropertiesButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* lblFilter;
    QComboBox* cxComboBox1;     // "Code" or "Description"
    QLineEdit* cxButtonEdit2;   // the search text
    QAction* cxButtonEdit2Button;
    qor::DatasetGrid* cxGridDBTableView2;
    QPushButton* btnOK;
    QPushButton* btnCancel;

    void searchNow();
    void updateOk();

    QTimer* typing_; // a pause in typing searches, so the list follows what is typed
};

extern Tf_brwICD* f_brwICD;
