#pragma once
#include "Vocabulary.h"

#include <QHash>
#include <QVector>
#include <QWidget>
#include <array>
#include <initializer_list>
#include <iterator>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;
class DiagnosisPanel;
class DocumentPage;
class DischargeSummaryPage;
class ObHistoryPage;
class MedicalAbstractPage;
class ClinicalRecordPage;
class Cf3Page;
class ReferralFormPage;
class ReferralLetterPage;

namespace qor {
class Dataset;
class Query;
class DatasetGrid;
class NullableDateEdit;
} // namespace qor

// The clinical summary editor: one admission's documents on fifteen tabs, the CF4 document
// with its entry rules, saving, validation and posting. Created once; shown for each
// admission the patient list opens.
class Tf_RFA : public QWidget {
    Q_OBJECT
public:
    explicit Tf_RFA(QWidget* parent = nullptr);
    ~Tf_RFA() override;

    // Prepares the admission's datasets and shows the window maximised. Errors before the
    // window is shown reach the caller; an editor already open is only brought forward.
    void openAdmission(qint64 admissionId);

    // The document shown: 1 CF4, 2 discharge summary, 3 medical abstract, 4 clinical record,
    // 5 OB history and PE, 6 CF3, 7 referral form, 8 referral letter.
    int report = 0;
    bool prompt = false; // the next save of the summary announces itself
    bool saved = false;  // the shown supplementary document was written on a tab change
    bool isShow = false; // the window is being shown: tab changes do not save
    qint64 refid = 0;    // the admission id

    // Opening, navigation and closing
    void FormShow();
    // Closing steps: the medicine record stored, the holder stamp released and the posting
    // state copied (releaseAdmission), then the patient list refreshed.
    void FormClose();
    void releaseAdmission();
    void cxButton2Click(); // "&Close"
    void cxButton15Click(); // CF4
    void cxButton16Click(); // Discharge Summary
    void cxButton17Click(); // Medical Abstract
    void cxButton18Click(); // Patient's Clinical Record
    void cxButton19Click(); // OB History and PE
    void cxButton12Click(); // CF3
    void REFFERALFORM1Click();
    void REFFERALLETTER1Click();
    void manageui2(int id);
    void cxPageControl1PageChanging(int leavingTab);
    void cxPageControl1Change();
    int search(int stateType);
    void OverrideExecute();
    void cxDBLookupComboBox1PropertiesCloseUp();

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

    // Saving and validation
    void SaveExecute();
    void btnSaveClick();
    void SaveForms(int document);
    bool manageui(int page);

    // Posting and its locks
    void PostExecute();
    void UpdatePatPosting();
    void UIDRORDERExecute();
    void UIDRUGSExecute();

    // The doctor's orders of tab 4
    void AddOrderExecute();
    void editOrderExecute();
    void cxGrid1DBTableView1DblClick();

    // The medicine record of tab 5
    void viewDrugs();
    void GenerateExecute();
    void UpdateExecute();
    void DeleteMedsClick();
    void NOMEDSClick();
    void ChargesExecute();
    void AddMedsExecute();
    void AddFreqExecute();
    void AddRouteExecute();
    void cxGrid2DBBandedTableView1DblClick();

    // Supplementary and referral documents: filled by their own pages.
    void SaveToDS(bool overwrite);
    void SaveToMedAbstract(bool overwrite);
    void SaveToPCR(bool overwrite);
    void SaveToOB(bool overwrite);
    void SaveCF3(bool overwrite);
    // Positions the admission's referral form and letter: the first stored, or a new row.
    void GETREFFERALRECORD();
    // Opens the hospital's own row, which the referral pages are filled from.
    void REFERRALUI();
    void GETICDRECORD();
    // Writes the referral form or letter whose tab is the active one, in one transaction.
    void saveShownReferral();
    void cxButton20Click(); // Copy Info from CF4, on the letter
    void SaveToREFLETTER(bool confirmed);

    // Whether closing now would lose edits: the summary (while not posted) or the shown
    // supplementary document differs from what was last stored.
    bool hasUnsavedChanges();

    // Top panel
    QLabel* lblPatientCaption;
    QLabel* lblPatient;
    QLabel* lblAdmittedCaption;
    QLabel* lblAdmitted;
    QLabel* lblDischargedCaption;
    QLabel* lblDischargedColon;
    QLabel* lblDischarged;
    QCheckBox* CF4POSTED;
    QLabel* lblQOR;
    QComboBox* cxDBLookupComboBox1;
    QPushButton* btnOverride;

    // Document buttons, in the order of btnName
    QPushButton* cxButton15;
    QPushButton* cxButton16;
    QPushButton* cxButton17;
    QPushButton* cxButton18;
    QPushButton* cxButton19;
    QPushButton* cxButton12;
    QPushButton* cxButton14;
    QMenu* ReferralMenu;
    QAction* REFFERALLETTER1;
    QAction* REFFERALFORM1;
    std::array<QPushButton*, 7> btnName{};

    // Bottom panel
    QLabel* lblUser;        // who is signed in, and so who the saves stamp
    QPushButton* cxButton8; // Print
    QPushButton* cxButton2; // &Close
    QPushButton* btnSave;

    QTabWidget* cxPageControl1;

    // Tab 0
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

    // Tab 1
    std::array<QCheckBox*, std::size(qor::vocab::kSignsAndSymptoms)> signBoxes{};
    QLineEdit* PAIN_SITE;
    QLineEdit* PERTINENT_OTHERS_STATE;

    // Tabs 2 and 3
    QLineEdit* SYSTOLIC;
    QLineEdit* DIALOTIC;
    QLineEdit* VITALHR;
    QLineEdit* VITALRR;
    QLineEdit* VITALTEMP;
    QCheckBox* peBoxes[8][qor::vocab::kSlots] = {};
    QWidget* peFreeText[8] = {}; // the altered-sensorium text or the system's "Others" memo

    // Tab 4
    QPushButton* cxButton3; // &Add Doctors Order
    QPushButton* cxButton4; // &Edit Doctors Order
    qor::DatasetGrid* cxGrid1DBTableView1;

    // Tab 5
    QPushButton* cxButton7;  // &Generate Medicine Record
    QPushButton* cxButton1;  // Add Medicine
    QPushButton* cxButton10; // &Save Medicine Record
    QLabel* lblPharmacyCharges;
    QLabel* lblManualDrugs;
    QGroupBox* grpNoMedicine;
    QCheckBox* OPD;
    QCheckBox* NB;
    QCheckBox* WB;
    qor::DatasetGrid* cxGrid2DBBandedTableView1;
    QAction* DeleteMeds;
    QToolButton* btnAddFreq;  // beside the grid: a frequency for the selected line
    QToolButton* btnAddRoute; // and a route

    // Tab 13: the referral form's diagnoses
    DiagnosisPanel* pnlDiagnosis = nullptr;

    // The supplementary documents, each with its tabs and copy button.
    DischargeSummaryPage* pgDisSum = nullptr;
    ObHistoryPage* pgOB = nullptr;
    MedicalAbstractPage* pgMedAbs = nullptr;
    ClinicalRecordPage* pgPCR = nullptr;
    Cf3Page* pgCF3 = nullptr;
    ReferralFormPage* pgRefForm = nullptr;
    ReferralLetterPage* pgRefLetter = nullptr;
    // The page of document `report`, or null (the CF4).
    DocumentPage* page(int document) const;
    const QList<DocumentPage*>& pages() const { return pages_; }

    // The "Print" button's caption, which screen readers read as its name too.
    void setPrintCaption(const QString& caption);
    void showSignedInUser();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* buildTopPanel();
    QWidget* buildDocumentButtons();
    QWidget* buildBottomPanel();
    void buildPages();
    QWidget* buildReasonForAdmissionTab();
    QWidget* buildSignsAndSymptomsTab();
    QWidget* buildPhysicalExamTab(int tab);
    QWidget* buildVitalSigns();
    QWidget* buildExamSystem(int system);
    QWidget* buildDoctorsOrderTab();
    QWidget* buildDrugsTab();
    void bindClinicalControls();
    void wireHandlers();

    void tabChanged(int index);
    void showDocument(int id, int activeTab, const QString& printCaption);
    void markDocumentButtons(int id);
    void tellRecordHolder();
    void fillHeader();
    // After a refused write: the rows stay editable with what the user typed.
    static void keepEditing(std::initializer_list<qor::Query*> datasets);
    void focusFirstField();
    // Whether the shown document has fields of its own to save.
    bool documentHasFields() const;
    void showPostedState();
    bool settleUnsavedChanges(); // false: the user chose to keep the editor open
    // A document button: the summary saved, the document left saved when it has unsaved
    // edits, the target filled from the CF4 and its tabs shown.
    void switchDocument(int id);

    bool posted() const;
    qor::Dataset* documentDataset(int document) const;
    // What was last stored (or loaded) for a dataset, to tell unsaved edits apart.
    void rememberStored(const qor::Dataset& dataset);
    bool differsFromStored(const qor::Dataset& dataset) const;

    int lastTab_ = -1;
    bool quietTabs_ = false; // the document's tabs are being laid out from code
    QHash<const qor::Dataset*, QVector<QVariant>> stored_;
    QList<DocumentPage*> pages_;
};

// The single instance, created at start-up.
extern Tf_RFA* f_RFA;
