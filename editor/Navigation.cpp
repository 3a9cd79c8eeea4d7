// Moving between the documents of the admission and between the tabs of a document; the QOR
// physician selector and its override.
#include "Tf_RFA.h"

#include "Shell.h"
#include "dm1/DatasetOperations.h"
#include "dm1/DocumentTable.h"
#include "dm1/SummaryActions.h"
#include "dm1/Tdm_1.h"
#include "documents/Cf4Page.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>

using namespace qor;

// Does nothing for an id with no definition. Unless FormShow is running, the record is saved
// first. The page being left then writes its unsaved changes, unless it is the target or cf4_.
// Finally the target arrives, becomes report and gets its tabs laid out.
void Tf_RFA::switchDocument(Document id)
{
    const DocumentDef* def = findDocument(int(id));
    if (!def)
        return;
    prompt = false;
    // The window being shown saves once at its end.
    if (!isShow)
        SaveExecute();
    // What was typed on the document being left is written before another is shown.
    if (DocumentPage* leaving = page(report); leaving && leaving != page(id) && leaving != cf4_
        && leaving->hasUnsavedChanges())
        leaving->save();
    if (DocumentPage* target = page(id))
        target->arrive();
    report = id;
    // Lets the next tab change run SaveForms once for this document.
    saved = false;
    manageui2(id);
    setPrintCaption(QString::fromUtf8(def->printCaption));
}

// documentButtons_ and buttonDocuments_ correspond by index. A button is drawn flat and bold
// exactly when its document list holds id.
void Tf_RFA::markDocumentButtons(Document id)
{
    for (int i = 0; i < documentButtons_.size(); ++i) {
        QPushButton* b = documentButtons_[i];
        const bool selected = buttonDocuments_[i].contains(id);
        b->setFlat(selected);
        QFont font = b->font();
        font.setBold(selected);
        b->setFont(font);
    }
}

// Pharmacy users see only the drugs tab, under the Rx caption, with no document button marked;
// everyone else sees the tabs of id. The blocker and quietTabs_ keep this layout from counting as
// a user tab change, so cxPageControl1Change is called once by hand afterwards, and only when some
// tab is shown.
void Tf_RFA::manageui2(Document id)
{
    QList<int> shown;
    {
        // Laying out the tabs is not the user moving between them.
        const QSignalBlocker quiet(cxPageControl1);
        quietTabs_ = true;
        const int drugs = cxPageControl1->indexOf(drugsTab_);
        if (shell()->session().pharmacyAccess) {
            shown = {drugs};
            cxPageControl1->setTabText(drugs, QStringLiteral("Drugs and Medicine (Rx Access)"));
            markDocumentButtons(Document::None_);
        } else {
            markDocumentButtons(id);
            shown = tabsOf(id);
            if (shown.contains(drugs))
                cxPageControl1->setTabText(drugs, QStringLiteral("Drugs and Medicine"));
        }
        // Each change of a tab's visibility lays the tab bar out again: only the changes.
        for (int i = 0; i < cxPageControl1->count(); ++i)
            if (cxPageControl1->isTabVisible(i) != shown.contains(i))
                cxPageControl1->setTabVisible(i, shown.contains(i));
        if (!shown.isEmpty())
            cxPageControl1->setCurrentIndex(shown.first());
        quietTabs_ = false;
    }
    // Set after the quiet layout so the next real change reports the correct tab being left.
    lastTab_ = cxPageControl1->currentIndex();
    if (!shown.isEmpty())
        cxPageControl1Change();
}

void Tf_RFA::tabChanged(int index)
{
    if (quietTabs_)
        return;
    // Read before lastTab_ is overwritten; it is the tab the user is leaving.
    const int leaving = lastTab_;
    lastTab_ = index;
    cxPageControl1PageChanging(leaving);
    cxPageControl1Change();
}

void Tf_RFA::cxPageControl1PageChanging(int leavingTab)
{
    // Nothing is saved while FormShow performs the first switch.
    if (isShow)
        return;
    // Leaving a CF4 tab saves the summary and runs manageui for the section being left, unless the
    // summary is posted. The orders are reloaded in either case.
    if (report == Document::Cf4) {
        if (!posted()) {
            prompt = false;
            SaveExecute();
            manageui(sectionOf(leavingTab));
        }
        search(1);
    }
    if (!saved) {
        SaveForms(report);
        saved = true;
    }
    // brw_user1 is narrowed again to the signed-in user, whom OverrideExecute can change.
    retarget(dm_1->brw_user1, conditions::byId(shell()->userid()));
}

void Tf_RFA::cxPageControl1Change()
{
    QWidget* tab = cxPageControl1->currentWidget();
    if (tab == ordersTab_)
        UIDRORDERExecute();
    else if (tab == drugsTab_)
        UIDRUGSExecute();
    else if (DocumentPage* shown = page(report))
        shown->tabArrived(tab);
}

// The orders tab counts as section 4 and the drugs tab as 5. Any other tab, including the null
// returned for an index out of range, is passed to cf4_.
int Tf_RFA::sectionOf(int tabIndex) const
{
    QWidget* tab = cxPageControl1->widget(tabIndex);
    if (tab && tab == ordersTab_)
        return 4;
    if (tab && tab == drugsTab_)
        return 5;
    return cf4_->section(tab);
}

void Tf_RFA::search(int stateType)
{
    // A value of 1 reloads the orders and their creators; any other value reloads qry_RFA for this
    // admission.
    if (stateType == 1) {
        retarget(dm_1->qry_DocOrder, conditions::liveDocOrders(refid));
        retarget(dm_1->brw_OrderCreators, conditions::orderCreators(refid)); // their "CREATED BY" names
    } else
        retarget(dm_1->qry_RFA, conditions::byAdmission(QStringLiteral("HOSPITALRECORDID"), refid));
}

void Tf_RFA::OverrideExecute()
{
    // The one who signs in here becomes the signed-in user for every later stamp.
    if (!shell()->showLogin(QStringLiteral("Sign in as the physician who takes over this summary.")))
        return;
    // Reached only after a successful sign-in; a cancelled one leaves the label and the selector
    // as they were.
    showSignedInUser();
    cxDBLookupComboBox1->setEnabled(true);
}

void Tf_RFA::showSignedInUser()
{
    lblUser->setText(QStringLiteral("User : ") + shell()->username());
}

void Tf_RFA::cxDBLookupComboBox1PropertiesCloseUp()
{
    const Dataset& rfa = dm_1->qry_RFA;
    const Dataset& doctors = dm_1->brw_QOR;
    const int row = doctors.isOpen() ? doctors.findRow(QStringLiteral("ID"), rfa.value(QStringLiteral("QORID"))) : -1;
    // Nothing changes when brw_QOR is closed or holds no ID equal to qry_RFA's QORID.
    if (row < 0)
        return;
    actions::setQorPhysician(*dm_1, doctors.valueAt(row, QStringLiteral("NAME")));
    cf4_->remember();
}
