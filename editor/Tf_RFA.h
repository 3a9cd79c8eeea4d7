#pragma once
#include "dm1/DocumentTable.h"

#include <QList>
#include <QWidget>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class Cf4Page;
class DocumentPage;

namespace qor {
class Dataset;
class DatasetGrid;
} // namespace qor

// The clinical summary editor: the host of one admission's documents. It opens an admission,
// moves between its documents (built from the document table, each page owning its widgets),
// hosts the orders and medicines tabs shown with the summary, saves, posts, prints and asks
// before closing. Created once; shown for each admission the patient list opens. Every way
// out of it runs its close (closeEvent): the unsaved-changes question, the medicine record
// stored and the record-holder stamp released.
class Tf_RFA : public QWidget {
    Q_OBJECT
public:
    explicit Tf_RFA(QWidget* parent = nullptr);
    ~Tf_RFA() override;

    // Prepares the admission's datasets and shows the window maximised. Errors before the
    // window is shown reach the caller; an editor already open is only brought forward.
    void openAdmission(qint64 admissionId);
    // The admission the editor opened, whatever row the patient list is on.
    qint64 admissionId() const { return refid; }
    // Whether closing now would lose edits: any document differs from what was last stored.
    bool hasUnsavedChanges() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Building the window
    QWidget* buildTopPanel();
    QWidget* buildDocumentButtons();
    QWidget* buildBottomPanel();
    void buildPages();
    QWidget* buildDoctorsOrderTab();
    QWidget* buildDrugsTab();
    void bindHostControls();
    void wireHandlers();

    // Opening, navigation and closing
    void FormShow();
    void FormClose();
    void releaseAdmission();
    void cxButton2Click(); // "&Close"
    // A document button or menu item: the summary saved, the document left saved when it has
    // unsaved edits, the target filled from the CF4 and its tabs shown.
    void switchDocument(qor::Document id);
    void manageui2(qor::Document id);
    void markDocumentButtons(qor::Document id);
    void tabChanged(int index);
    void cxPageControl1PageChanging(int leavingTab);
    void cxPageControl1Change();
    void search(int stateType);
    void OverrideExecute();
    void cxDBLookupComboBox1PropertiesCloseUp();
    void tellRecordHolder();
    void fillHeader();
    void focusFirstField();
    bool settleUnsavedChanges(); // false: the user chose to keep the editor open

    // Saving and validation
    void SaveExecute();
    void btnSaveClick();
    void SaveForms(qor::Document document);
    // The CF4's required-field check of one of its six sections (its four tabs, the orders
    // and the medicines), with its warnings.
    bool manageui(int section);
    int sectionOf(int tabIndex) const;
    bool documentHasFields() const;
    void saveShownDocumentWithSummary();

    // Posting and its locks
    void PostExecute();
    void UpdatePatPosting();
    void UIDRORDERExecute();
    void UIDRUGSExecute();
    void showDrugLine(int line); // the drugs tab, with that line of the record current
    void showPostedState();
    void summaryRulesApplied(bool open);
    bool posted() const;

    // The doctor's orders tab
    void AddOrderExecute();
    void editOrderExecute();
    void cxGrid1DBTableView1DblClick();
    void showOrderDialog(const QString& caption);

    // The medicine record tab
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

    // The "Print" button's caption, which screen readers read as its name too.
    void setPrintCaption(const QString& caption);
    void showSignedInUser();

    DocumentPage* page(qor::Document document) const;
    // The tabs the document shows, in order; the first is the one shown on arrival.
    QList<int> tabsOf(qor::Document document) const;

    qint64 refid = 0; // the admission id
    qor::Document report = qor::Document::Cf4; // the document shown
    bool prompt = false; // the next save of the summary announces itself
    bool saved = false;  // the shown document was written on a tab change
    bool isShow = false; // the window is being shown: tab changes do not save
    int lastTab_ = -1;
    bool quietTabs_ = false; // the document's tabs are being laid out from code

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

    // Document buttons, one per button of the document table, and the documents they show
    // (several for a button with a menu).
    QList<QPushButton*> documentButtons_;
    QList<QList<qor::Document>> buttonDocuments_;

    // Bottom panel
    QLabel* lblUser;        // who is signed in, and so who the saves stamp
    QPushButton* cxButton8; // Print
    QPushButton* cxButton2; // &Close
    QPushButton* btnSave;

    QTabWidget* cxPageControl1;

    // The orders tab
    QWidget* ordersTab_ = nullptr;
    QPushButton* cxButton3; // &Add Doctors Order
    QPushButton* cxButton4; // &Edit Doctors Order
    qor::DatasetGrid* cxGrid1DBTableView1;

    // The medicines tab
    QWidget* drugsTab_ = nullptr;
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

    QList<DocumentPage*> pages_; // in the order of the document table
    Cf4Page* cf4_ = nullptr;
};

// The single instance, created at start-up.
extern Tf_RFA* f_RFA;
