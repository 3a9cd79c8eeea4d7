#pragma once
#include <QGroupBox>

class QToolButton;

namespace qor {
class DatasetGrid;
}

// "Diagnosis / ICD 10 Code": the admission's ICD-10 diagnoses, added from the ICD browser and
// removed after a question. Only its two buttons write; the list itself is read-only. It
// sits on the referral form, whose print lists the same diagnoses.
class DiagnosisPanel : public QGroupBox {
    Q_OBJECT
public:
    explicit DiagnosisPanel(QWidget* parent = nullptr);

    // The admission whose diagnoses are shown and written.
    void setAdmission(qint64 admissionId) { admission_ = admissionId; }
    qint64 admission() const { return admission_; }

    void GETICDRECORD();
    void btnAddClick();
    void btnDeleteClick();

    QToolButton* btnAdd;
    QToolButton* btnDelete;
    qor::DatasetGrid* cxGridDBTableView2;

private:
    qint64 admission_ = 0;
};
