// Adding and changing the admission's doctor's orders through the order dialog.
#include "Tf_RFA.h"

#include "ModalService.h"
#include "Shell.h"
#include "Tf_DoctorOrder.h"
#include "dm1/OrderRules.h"
#include "dm1/Tdm_1.h"

using namespace qor;

namespace {

// The physicians attending the admission, who alone may be named as requesters; and the
// signed-in user, whose physician link decides the order's defaults (it may have changed
// through "Override" since the tab was entered).
void prepareOrderLists(qint64 admissionId)
{
    Tdm_1& dm = *dm_1;
    retarget(dm.brw_PFList, conditions::byAdmission(QStringLiteral("HOSPITALRECORDID"), admissionId));
    retarget(dm.brw_user1, conditions::byId(shell()->userid()));
}

} // namespace

// Shows the dialog on the row being added or changed. OK writes it, reloads the list
// and selects the order again; anything else drops the change.
void Tf_RFA::showOrderDialog(const QString& caption)
{
    Query& list = dm_1->qry_DocOrder;
    f_DoctorOrder->setWindowTitle(caption);
    if (showModal(*f_DoctorOrder) != QDialog::Accepted) {
        list.cancel();
        return;
    }
    const qint64 id = f_DoctorOrder->savedOrderId(); // "&Save" stored it before the dialog closed
    search(1);
    list.locate(QStringLiteral("ID"), QVariant::fromValue<qlonglong>(id));
}

void Tf_RFA::AddOrderExecute()
{
    Tdm_1& dm = *dm_1;
    prepareOrderLists(refid);
    // The order's dates come from the server's clock, as every stamp does.
    const QDateTime now = dm.readClock(dm.brw_ST);
    dm.qry_DocOrder.append();
    orders::startOrder(dm.qry_DocOrder, orders::signedInPfid(dm), now);
    showOrderDialog(QStringLiteral("New Doctors Order"));
}

void Tf_RFA::editOrderExecute()
{
    prepareOrderLists(refid);
    Query& list = dm_1->qry_DocOrder;
    if (list.isEmpty())
        return;
    list.edit();
    showOrderDialog(QStringLiteral("Update Doctors Order"));
}

void Tf_RFA::cxGrid1DBTableView1DblClick() { editOrderExecute(); }
