#include "OrderRules.h"

#include "DbError.h"
#include "Tdm_1.h"
#include "Transaction.h"

namespace qor::orders {

namespace {

QVariant idValue(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

void stampValidator(Dataset& order, qint64 userId)
{
    if (order.text(QStringLiteral("VALIDATE")) == QLatin1String("Y"))
        order.setValue(QStringLiteral("ORDERVALIDATEBY"), idValue(userId));
}

} // namespace

bool hasPhysicianLink(const QVariant& pfid) { return !pfid.isNull() && pfid.isValid(); }

QVariant signedInPfid(const Tdm_1& dm)
{
    return dm.brw_user1.isEmpty() ? QVariant() : dm.brw_user1.value(QStringLiteral("PFID"));
}

OrderDefaults orderDefaults(const QVariant& pfid)
{
    if (hasPhysicianLink(pfid))
        return {QStringLiteral("D"), QStringLiteral("N")};
    return {QStringLiteral("P"), QStringLiteral("Y")};
}

void startOrder(Dataset& order, const QVariant& pfid, const QDateTime& now)
{
    const OrderDefaults defaults = orderDefaults(pfid);
    order.setValue(QStringLiteral("ORDERTYPE"), defaults.orderType);
    order.setValue(QStringLiteral("VALIDATE"), defaults.validate);
    order.setValue(QStringLiteral("DATEORDERED"), now);
    order.setValue(QStringLiteral("ORDERVALIDATEDDATETIME"), now);
    order.setValue(QStringLiteral("STATUS"), QStringLiteral("SAVED"));
    order.setValue(QStringLiteral("EXCLUDE"), QStringLiteral("N"));
}

bool validateOrder(Dataset& order, const QVariant& pfid, const std::function<QDateTime()>& serverNow)
{
    if (!hasPhysicianLink(pfid)) {
        order.setValue(QStringLiteral("VALIDATE"), QStringLiteral("N"));
        return false;
    }
    order.setValue(QStringLiteral("ORDERVALIDATEDDATETIME"), serverNow());
    return true;
}

bool orderCanBeSaved(bool posted, const QString& text, const QVariant& requestedBy, const QVariant& dateOrdered,
                     const QVariant& validatedOn)
{
    return !posted && !text.trimmed().isEmpty() && !requestedBy.isNull() && requestedBy.toLongLong() > 0
           && !dateOrdered.isNull() && !validatedOn.isNull();
}

bool orderCanBeSaved(bool posted, const Dataset& order, const QString* text)
{
    if (!order.isOpen())
        return false;
    return orderCanBeSaved(posted, text ? *text : order.text(QStringLiteral("DOCTORSORDER")),
                           order.value(QStringLiteral("ORDERREQUESTEDBY")), order.value(QStringLiteral("DATEORDERED")),
                           order.value(QStringLiteral("ORDERVALIDATEDDATETIME")));
}

void stampNewOrder(Dataset& order, qint64 admissionId, qint64 userId, const QDateTime& now)
{
    order.setValue(QStringLiteral("HOSPITALRECNO"), idValue(admissionId));
    order.setValue(QStringLiteral("CREATEDBY"), idValue(userId));
    order.setValue(QStringLiteral("CANCELLED"), QStringLiteral("N"));
    stampValidator(order, userId);
    order.setValue(QStringLiteral("CREATEDDATETIME"), now);
}

void stampChangedOrder(Dataset& order, qint64 userId, const QDateTime& now)
{
    order.setValue(QStringLiteral("UPDATEDBY"), idValue(userId));
    stampValidator(order, userId);
    order.setValue(QStringLiteral("UPDATEDATETIME"), now);
}

qint64 saveOrder(Tdm_1& dm, qint64 admissionId, qint64 userId)
{
    Query& orders = dm.qry_DocOrder;
    if (!orders.isEditing())
        throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(orders.name()));
    const bool adding = orders.state() == Dataset::State::Insert;
    try {
        Transaction transaction(dm.db_1);
        const QDateTime now = dm.readClock(dm.brw_ST);
        if (adding)
            stampNewOrder(orders, admissionId, userId, now);
        else
            stampChangedOrder(orders, userId, now);
        // Another workstation may have changed the order since: the stamp names this save.
        orders.writeAlways({QStringLiteral("UPDATEDBY")});
        orders.post();
        orders.applyUpdates();
        transaction.commit();
    } catch (...) {
        // The row sits in the change cache unwritten; the next save would write it too.
        try {
            orders.close();
            orders.open();
        } catch (...) {
            orders.close(); // the first error is the one the user needs to see
        }
        throw;
    }
    return orders.value(QStringLiteral("ID")).toLongLong();
}

} // namespace qor::orders
