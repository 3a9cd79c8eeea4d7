// Moving between the documents of the admission and between the tabs of a document; the QOR
// physician selector and its override.
#include "Tf_RFA.h"

#include "dm1/DatasetOperations.h"
#include "Shell.h"
#include "dm1/DocumentTable.h"
#include "dm1/Tdm_1.h"
#include "documents/DocumentPage.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

using namespace qor;

namespace {

enum Tab { ReasonForAdmission = 0, SignsAndSymptoms, ExamA, ExamB, DoctorsOrder, Drugs };

} // namespace

void Tf_RFA::cxButton15Click() { switchDocument(int(Document::Cf4)); }
void Tf_RFA::cxButton16Click() { switchDocument(int(Document::DischargeSummary)); }
void Tf_RFA::cxButton17Click() { switchDocument(int(Document::MedicalAbstract)); }
void Tf_RFA::cxButton18Click() { switchDocument(int(Document::ClinicalRecord)); }
void Tf_RFA::cxButton19Click() { switchDocument(int(Document::ObHistory)); }
void Tf_RFA::cxButton12Click() { switchDocument(int(Document::Cf3)); }

void Tf_RFA::switchDocument(int id)
{
    const DocumentDef* def = findDocument(id);
    if (!def)
        return;
    prompt = false;
    // The window being shown saves once at its end.
    if (!isShow)
        SaveExecute();
    // What was typed on the document being left is written before another is shown.
    if (DocumentPage* leaving = page(report); leaving && leaving != page(id) && leaving->hasUnsavedChanges())
        leaving->save();
    if (DocumentPage* target = page(id))
        target->arrive();
    report = id;
    saved = false;
    manageui2(id);
    setPrintCaption(QString::fromUtf8(def->printCaption));
}

// The referral documents are switched to as the others are: the summary and the document left
// (a referral included) are written first.
void Tf_RFA::REFFERALFORM1Click() { switchDocument(int(Document::ReferralForm)); }
void Tf_RFA::REFFERALLETTER1Click() { switchDocument(int(Document::ReferralLetter)); }

void Tf_RFA::markDocumentButtons(int id)
{
    for (int position = 1; position <= int(btnName.size()); ++position) {
        QPushButton* b = btnName[position - 1];
        const bool selected = position == id || (position == 7 && (id == 7 || id == 8));
        b->setFlat(selected);
        QFont font = b->font();
        font.setBold(selected);
        b->setFont(font);
    }
}

void Tf_RFA::manageui2(int id)
{
    QVector<int> shown;
    {
        // Laying out the tabs is not the user moving between them.
        const QSignalBlocker quiet(cxPageControl1);
        quietTabs_ = true;
        if (dm_1->pharmacyLoc) {
            shown = {Drugs};
            cxPageControl1->setTabText(Drugs, QStringLiteral("Drugs and Medicine (Rx Access)"));
            markDocumentButtons(0);
        } else {
            markDocumentButtons(id);
            if (const DocumentDef* def = findDocument(id))
                shown = def->tabs.toVector();
            if (id == 1)
                cxPageControl1->setTabText(Drugs, QStringLiteral("Drugs and Medicine"));
        }
        // Each change of a tab's visibility lays the tab bar out again: only the changes.
        for (int i = 0; i < cxPageControl1->count(); ++i)
            if (cxPageControl1->isTabVisible(i) != shown.contains(i))
                cxPageControl1->setTabVisible(i, shown.contains(i));
        if (!shown.isEmpty())
            cxPageControl1->setCurrentIndex(shown.first());
        quietTabs_ = false;
    }
    lastTab_ = cxPageControl1->currentIndex();
    if (!shown.isEmpty())
        cxPageControl1Change();
}

void Tf_RFA::tabChanged(int index)
{
    if (quietTabs_)
        return;
    const int leaving = lastTab_;
    lastTab_ = index;
    cxPageControl1PageChanging(leaving);
    cxPageControl1Change();
}

void Tf_RFA::cxPageControl1PageChanging(int leavingTab)
{
    if (isShow)
        return;
    if (report == 1) {
        if (!posted()) {
            prompt = false;
            SaveExecute();
            manageui(leavingTab);
        }
        search(1);
    }
    if (!saved) {
        SaveForms(report);
        saved = true;
    }
    retarget(dm_1->brw_user1, conditions::byId(shell()->userid()));
}

void Tf_RFA::cxPageControl1Change()
{
    if (report != 1)
        return;
    switch (cxPageControl1->currentIndex()) {
    case ReasonForAdmission: UIRFAExecute(); break;
    case SignsAndSymptoms: UIROSExecute(); break;
    case ExamA: physicalExamArrival(2); break;
    case ExamB: physicalExamArrival(3); break;
    case DoctorsOrder: UIDRORDERExecute(); break;
    case Drugs: UIDRUGSExecute(); break;
    default: break;
    }
}

int Tf_RFA::search(int stateType)
{
    if (stateType == 1) {
        retarget(dm_1->qry_DocOrder, conditions::liveDocOrders(refid));
        retarget(dm_1->brw_OrderCreators, conditions::orderCreators(refid)); // their "CREATED BY" names
    } else
        retarget(dm_1->qry_RFA, conditions::byAdmission(QStringLiteral("HOSPITALRECORDID"), refid));
    return 0;
}

void Tf_RFA::OverrideExecute()
{
    // The one who signs in here becomes the signed-in user for every later stamp.
    shell()->showLogin(QStringLiteral("Sign in as the physician who takes over this summary."));
    showSignedInUser();
    cxDBLookupComboBox1->setEnabled(true);
}

void Tf_RFA::showSignedInUser()
{
    lblUser->setText(QStringLiteral("User : ") + shell()->username());
}

void Tf_RFA::cxDBLookupComboBox1PropertiesCloseUp()
{
    Query& rfa = dm_1->qry_RFA;
    const Dataset& doctors = dm_1->brw_QOR;
    const int row = doctors.isOpen() ? doctors.findRow(QStringLiteral("ID"), rfa.value(QStringLiteral("QORID"))) : -1;
    if (row < 0)
        return;
    rfa.setValue(QStringLiteral("QORNAME"), doctors.valueAt(row, QStringLiteral("NAME")));
    rfa.post();
    rfa.applyUpdates();
    rfa.edit();
    rememberStored(rfa);
}
