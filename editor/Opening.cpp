// Opening an admission into the editor and showing the window.
#include "Tf_RFA.h"

#include "dm1/DatasetOperations.h"
#include "Guard.h"
#include "MessageService.h"
#include "Shell.h"
#include "Tf_DoctorOrder.h"
#include "dm1/Tdm_1.h"
#include "documents/DocumentPage.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

using namespace qor;

namespace {

QString momentText(const QVariant& value)
{
    return QLocale(QLocale::English).toString(value.toDateTime(), QStringLiteral("MM/dd/yyyy hh:mm AP"));
}

} // namespace

void Tf_RFA::openAdmission(qint64 admissionId)
{
    if (isVisible()) {
        // One admission at a time: a second one would be opened into the same rows.
        raise();
        activateWindow();
        return;
    }
    Tdm_1& dm = *dm_1;
    const StatementTally tally(dm.db_1, QStringLiteral("opening admission %1").arg(admissionId));
    retarget(dm.qry_RecordHolder, conditions::heldByOtherUser(admissionId, shell()->userid()));
    if (!dm.qry_RecordHolder.isEmpty())
        tellRecordHolder();

    retarget(dm.qry_User, conditions::notCancelled());
    retarget(dm.brw_DR, conditions::notCancelled());
    retarget(dm.brw_QOR, conditions::physicianUsers());
    // From here on the editor reads this admission alone, whatever row the list moves to.
    dm.openIpdAdmission(admissionId);
    retarget(dm.brw_Patient, conditions::byAdmission(QStringLiteral("D.ID"), admissionId));
    retarget(dm.qry_RoomRec, conditions::byAdmission(QStringLiteral("HIS_ROOMRECORD.HOSPITALRECORDID"), admissionId));
    retarget(dm.brw_DocOrder, conditions::liveDocOrders(admissionId));
    retarget(dm.brw_Frequency, conditions::liveNamedEntries());
    retarget(dm.brw_Route, conditions::liveNamedEntries());
    dm.brw_DrugCode.close(); // it takes no condition
    dm.brw_DrugCode.open();
    retarget(dm.qry_HospRec, conditions::liveAdmission(admissionId));
    dm.qry_HospRec.edit();

    refid = admissionId;
    if (f_DoctorOrder)
        f_DoctorOrder->hospitalid = admissionId;
    dm.qry_RFA.close();
    // The orders tab shows this admission's orders from the start, not the last one's.
    search(1);
    retarget(dm.brw_user1, conditions::byId(shell()->userid()));

    // A new summary starts every document afresh, whatever the tables hold.
    const bool newSummary = dm.brw_RFA.isEmpty();
    for (DocumentPage* document : pages_)
        document->load(admissionId, newSummary);
    viewDrugs();

    // Fill the screen even where no window manager honours "maximised".
    if (QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    showMaximized();
    guarded([this] { FormShow(); });
}

void Tf_RFA::tellRecordHolder()
{
    const Dataset& holder = dm_1->qry_RecordHolder;
    messages().information(QStringLiteral("This clinical summary is being worked on by %1 at %2 since %3.")
                               .arg(holder.text(QStringLiteral("RECORDHOLDERNAME")).trimmed(),
                                    holder.text(QStringLiteral("RECORDHOLDERIP")).trimmed(),
                                    momentText(holder.value(QStringLiteral("RECORDHOLDERTIME")))));
}

void Tf_RFA::FormShow()
{
    for (DocumentPage* document : pages_)
        document->opened();
    raise();
    activateWindow();
    fillHeader();

    isShow = true;
    cxPageControl1->setCurrentIndex(0);
    switchDocument(Document::Cf4);
    isShow = false;

    // Pharmacy staff reach the summary's medicines alone.
    for (int i = 0; i < documentButtons_.size(); ++i)
        documentButtons_[i]->setVisible(!shell()->session().pharmacyAccess
                                        || buttonDocuments_[i].contains(Document::Cf4));
    CF4POSTED->setVisible(shell()->session().mayPost);
    cxButton8->setVisible(shell()->session().mayPost);

    dm_1->promptSaveDrugs = true;
    SaveExecute();
    showSignedInUser();
    focusFirstField();
}

void Tf_RFA::focusFirstField()
{
    // The first control a user can type into on the tab shown, never the posting box above.
    QWidget* page = cxPageControl1->currentWidget();
    if (!page)
        return;
    for (QWidget* w = page->nextInFocusChain(); w && w != page; w = w->nextInFocusChain()) {
        if (!page->isAncestorOf(w))
            continue;
        if (w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
    cxPageControl1->setFocus(Qt::TabFocusReason);
}

void Tf_RFA::fillHeader()
{
    const Dataset& list = dm_1->brw_IpdAdmission;
    const auto text = [&list](const char* field) { return list.text(QLatin1String(field)).trimmed(); };
    lblPatient->setText(QStringLiteral("(%1) %2-%3, %4 %5")
                            .arg(text("ADMISSIONTYPE"), text("ID"), text("LASTNAME"), text("FIRSTNAME"),
                                 text("MIDDLENAME")));
    lblAdmitted->setText(momentText(list.value(QStringLiteral("DATETIMEADMITTED"))));
    const QVariant discharged = list.value(QStringLiteral("DATETIMEDISCHARGED"));
    for (QLabel* l : {lblDischargedCaption, lblDischargedColon, lblDischarged})
        l->setVisible(!discharged.isNull());
    lblDischarged->setText(discharged.isNull() ? QString() : momentText(discharged));
}
