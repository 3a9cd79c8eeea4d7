#pragma once
#include "DocumentPage.h"
#include "Vocabulary.h"

#include <array>
#include <iterator>

class QCheckBox;
class QLineEdit;
class QPlainTextEdit;

namespace qor {
class NullableDateEdit;
}

// The clinical summary (CF4): tabs "Reason for Admission", "Pertinent Signs and Symptoms /
// ROS", "Physical Examination A" and "B", with their entry rules. Its row is the summary
// (qry_RFA) together with the admission row that carries the chief complaint (qry_HospRec);
// its save stores both with the stamps. The editor shows its orders and medicines tabs with it.
class Cf4Page : public DocumentPage {
    Q_OBJECT
public:
    explicit Cf4Page(QObject* parent = nullptr);

    // Whether the summary as the editor holds it is posted.
    static bool posted();

    // Positions the admission's summary: its first stored row, or a new one.
    void load(qint64 admissionId, bool newSummary) override;
    // The editor's own save decides when the summary is written.
    void arrive() override {}
    // Stores the summary and the admission row with their stamps (summary data action).
    void save() override;
    bool hasUnsavedChanges() const override;
    void discardChanges() override;
    bool showsOrdersAndMedicines() const override { return true; }
    void tabArrived(QWidget* tab) override;
    void remember() override;
    // What the posting state locks and opens, on every tab of the page.
    void applyLocks();
    // The index of one of the page's tabs (0 to 3), or -1.
    int section(QWidget* tab) const { return tabs().indexOf(tab); }

signals:
    // The reason-for-admission rules ran; open: the summary is not posted.
    void rulesApplied(bool open);

protected:
    void copyFromSummary(bool, qor::documents::CopyResult&) override {}

private:
    QWidget* buildReasonForAdmissionTab();
    QWidget* buildSignsAndSymptomsTab();
    QWidget* buildPhysicalExamTab(int tab);
    QWidget* buildVitalSigns();
    QWidget* buildExamSystem(int system);
    void bindControls();

    // Entry rules of the clinical tabs
    void UIRFAExecute();
    void UIROSExecute();
    void UIPEExecute();
    void PastMedsExecute();
    void ManagePE(int system, int count, bool enable);
    void EnableMemo(int system, bool enable);
    // The click of any physical-examination box (slot 0 is the system's normal finding).
    void PEBoxClick(int system, int slot, bool checked);
    // Enabling on arrival on "Physical Examination A" (2) or "B" (3).
    void physicalExamArrival(int tab);
    bool admissionRowDiffers() const;

    // Tab "Reason for Admission"
    QPlainTextEdit* CHIEFCOMPLAINT;
    QPlainTextEdit* HISTORYOFPRESENTILLNESS;
    std::array<QCheckBox*, std::size(qor::vocab::kPastHistory)> pastHistoryBoxes{};
    QCheckBox* PMH_OTHERS;
    QLineEdit* PMH_OTHERSTEXT;
    QCheckBox* OBAPPLICABLE;
    QLineEdit* GRAVIDITY;
    QLineEdit* PARITY;
    QLineEdit* FULLTERM;
    QLineEdit* PREMATURE;
    QLineEdit* ABORTION;
    QLineEdit* LIVING;
    qor::NullableDateEdit* LMP;

    // Tab "Pertinent Signs and Symptoms / ROS"
    std::array<QCheckBox*, std::size(qor::vocab::kSignsAndSymptoms)> signBoxes{};
    QLineEdit* PAIN_SITE;
    QLineEdit* PERTINENT_OTHERS_STATE;

    // Tabs "Physical Examination A" and "B"
    QLineEdit* SYSTOLIC;
    QLineEdit* DIALOTIC;
    QLineEdit* VITALHR;
    QLineEdit* VITALRR;
    QLineEdit* VITALTEMP;
    QCheckBox* peBoxes[8][qor::vocab::kSlots] = {};
    QWidget* peFreeText[8] = {}; // the altered-sensorium text or the system's "Others" memo

    QVector<QVariant> admissionStored_; // the admission row as last stored or loaded
};
