#pragma once
#include "DocumentPage.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace qor {
class NullableDateEdit;
}

// The discharge summary: tab "Discharge Summary".
class DischargeSummaryPage : public DocumentPage {
    Q_OBJECT
public:
    explicit DischargeSummaryPage(QObject* parent = nullptr);

    QPushButton* cxButton6; // Copy Info from CF4
    QPlainTextEdit* CHIEFCOMPLAINT; // the admission's chief complaint, as on the CF4
    QPlainTextEdit* BRIEFCLINICALHISTORY;
    QPlainTextEdit* PERTINENTLABFINDINGS;
    QPlainTextEdit* COURSEINTHEWARD;

protected:
    void copyFromSummary(bool replace, qor::documents::CopyResult& result) override;
};

// The OB history and physical examination: tab "OB History and Physical Examination".
class ObHistoryPage : public DocumentPage {
    Q_OBJECT
public:
    explicit ObHistoryPage(QObject* parent = nullptr);

    QPushButton* cxButton11; // Copy Info from CF4

protected:
    void copyFromSummary(bool replace, qor::documents::CopyResult& result) override;
};

// The medical abstract: tab "Medical Abstract".
class MedicalAbstractPage : public DocumentPage {
    Q_OBJECT
public:
    explicit MedicalAbstractPage(QObject* parent = nullptr);

    QPushButton* cxButton5; // Copy Info from CF4

protected:
    void copyFromSummary(bool replace, qor::documents::CopyResult& result) override;
};

// The patient's clinical record: tabs "Patient's Clinical Record I" and "II".
class ClinicalRecordPage : public DocumentPage {
    Q_OBJECT
public:
    explicit ClinicalRecordPage(QObject* parent = nullptr);

    QPushButton* cxButton9; // Copy Info from CF4

protected:
    void copyFromSummary(bool replace, qor::documents::CopyResult& result) override;
};

// The claim form 3: tabs "Prenatal Consultation" and "Delivery Outcome && Postpartum Care".
class Cf3Page : public DocumentPage {
    Q_OBJECT
public:
    explicit Cf3Page(QObject* parent = nullptr);

    static constexpr int kFirstVisit = 2;
    static constexpr int kVisits = 11; // the 2nd to the 12th consultation

protected:
    void copyFromSummary(bool replace, qor::documents::CopyResult& result) override;
    void startRow() override;

private:
    QWidget* buildPrenatalTab();
    QWidget* buildFollowUpGrid(QWidget* parent);
    QWidget* buildDeliveryTab();
};
