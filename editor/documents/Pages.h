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

private:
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

private:
    QPushButton* cxButton11; // Copy Info from CF4

protected:
    void copyFromSummary(bool replace, qor::documents::CopyResult& result) override;
};

// The medical abstract: tab "Medical Abstract".
class MedicalAbstractPage : public DocumentPage {
    Q_OBJECT
public:
    explicit MedicalAbstractPage(QObject* parent = nullptr);

private:
    QPushButton* cxButton5; // Copy Info from CF4

protected:
    void copyFromSummary(bool replace, qor::documents::CopyResult& result) override;
};

// The patient's clinical record: tabs "Patient's Clinical Record I" and "II".
class ClinicalRecordPage : public DocumentPage {
    Q_OBJECT
public:
    explicit ClinicalRecordPage(QObject* parent = nullptr);

private:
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

class DiagnosisPanel;

// The referral form: tab "Refferal Form", with the admission's diagnoses beside it. Each
// opening refills it from the admission and the hospital; it is written by the editor's save
// while its tab is shown, and stays editable after posting.
class ReferralFormPage : public DocumentPage {
    Q_OBJECT
public:
    explicit ReferralFormPage(QObject* parent = nullptr);

    // Positions the admission's form: its first stored row, or a new one.
    void load(qint64 admissionId, bool newSummary) override;
    void arrive() override;
    bool savesWithSummary() const override { return true; }
    // The hospital's own row the form is filled from, and the admission's diagnoses.
    void opened() override;
    void save() override;

private:
    qor::NullableDateEdit* RFDATE;
    qor::NullableDateEdit* RFTIME;
    qor::NullableDateEdit* RHCIRECEIPTDATE;
    qor::NullableDateEdit* RHCIRECEIPTTIME;
    QLineEdit* RHCIHCIPHICNO;
    QPlainTextEdit* RHCIHCI;
    QPlainTextEdit* RHCCIADDRESS;
    QLineEdit* RHCIRECIEVINGPHYSCIAN;
    QLineEdit* RHCINURSE;
    QPlainTextEdit* PIREFERRALREASON;
    DiagnosisPanel* pnlDiagnosis;

protected:
    void copyFromSummary(bool, qor::documents::CopyResult&) override {}
    bool savesNewRow() const override { return true; }
};

// The referral letter: tab "Refferal Letter". Each opening refills the patient's part; "Copy
// Info from CF4" composes its clinical summary, stored by the next save.
class ReferralLetterPage : public DocumentPage {
    Q_OBJECT
public:
    explicit ReferralLetterPage(QObject* parent = nullptr);

    void load(qint64 admissionId, bool newSummary) override;
    void arrive() override;
    bool savesWithSummary() const override { return true; }
    void save() override;
    // The copy question; Yes copies, No changes nothing.
    void askAndCopy() override;
    // Copies from the CF4 when the user confirmed; reports the texts cut to their columns.
    void SaveToREFLETTER(bool confirmed);

private:
    QPushButton* cxButton20; // Copy Info from CF4
    QPlainTextEdit* REFFEREDTO;
    QPlainTextEdit* REFFEREDADDRESS;
    qor::NullableDateEdit* REFFEREDDATE;
    QPlainTextEdit* PHYSICALEXAMINATION;
    QPlainTextEdit* HISTORYOFPRESENTILLNESS;
    QPlainTextEdit* COURSEINTHEWARD;
    QPlainTextEdit* MEDICATIONGIVEN;
    QPlainTextEdit* LABORATORYEXAMINATION;
    QPlainTextEdit* FINALDIAGNOSIS;
    QPlainTextEdit* LATESTPHYSICALEXAMINATION;
    QPlainTextEdit* PLANS;
    QPlainTextEdit* REASONFORREFFERAL;
    QLineEdit* REFFEREDBY;

protected:
    void copyFromSummary(bool replace, qor::documents::CopyResult& result) override;
    bool savesNewRow() const override { return true; }
};
