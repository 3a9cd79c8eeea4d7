/*
 * Keeps the window-free rules for a doctor's order: the defaults a new row starts with, the
 * validation check, the save test with its reason text, and the stamping and writing of
 * qry_DocOrder. saveOrder ties them together. It stamps through stampNewOrder or
 * stampChangedOrder, then posts and applies the updates inside one Transaction. On any failure it
 * rebuilds the edit through restoreEntry before rethrowing. orderCanBeSaved and
 * whyOrderCannotBeSaved test the same conditions in the same order, so a change to one needs the
 * same change to the other.
 */
#include "OrderRules.h"

#include "DbError.h"
#include "Tdm_1.h"
#include "Transaction.h"

#include <exception>

namespace qor::orders {

namespace {

// Ids are written as qlonglong so every id column receives the same variant type.
QVariant idValue(qint64 id) { return QVariant::fromValue<qlonglong>(id); }

// What the user has entered on the order being added or changed, keyed by column.
QVariantMap enteredValues(const Dataset& order)
{
    QVariantMap values;
    // Calculated, read-only and key columns are left out, so restoring the map never writes the ID
    // or a derived value back into the row.
    for (const FieldDef& f : order.fields())
        if (!f.calculated && !f.readOnly && !f.key)
            values.insert(f.name, order.value(f.name));
    return values;
}

// After a refused save the row sits unwritten in the change cache, where the next save would
// write it too. The list is read again and the order goes back to being added (or changed)
// with what the user entered, so the dialog can stay open with it. When the changed order is
// gone from the database, or the list cannot be read, nothing is being edited afterwards.
void restoreEntry(Query& orders, bool adding, const QVariant& id, const QVariantMap& entered)
{
    try {
        // Closing and reopening reads the list again, which leaves behind the row the refused save
        // had put in the change cache.
        orders.close();
        orders.open();
        // A new order is appended afresh and a changed one is found again by its ID. When the ID
        // is no longer there, the list stays open in browse state with nothing being edited.
        if (adding)
            orders.append();
        else if (orders.locate(QStringLiteral("ID"), id))
            orders.edit();
        else
            return;
        // Only the columns enteredValues kept are set, so stamps and keys come from the reread row
        // or from the next save.
        for (auto it = entered.cbegin(); it != entered.cend(); ++it)
            orders.setValue(it.key(), it.value());
    } catch (...) {
        orders.close(); // the refusal is the error the user needs to see
    }
}

void stampValidator(Dataset& order, qint64 userId)
{
    // Only an exact "Y" counts; any other value, blank included, leaves ORDERVALIDATEBY as it was.
    if (order.text(QStringLiteral("VALIDATE")) == QLatin1String("Y"))
        order.setValue(QStringLiteral("ORDERVALIDATEBY"), idValue(userId));
}

} // namespace

// A PFID of 0 is a valid, non-null variant and so counts as a link.
bool hasPhysicianLink(const QVariant& pfid) { return !pfid.isNull() && pfid.isValid(); }

QVariant signedInPfid(const Tdm_1& dm)
{
    // An empty brw_user1 gives a null variant, which hasPhysicianLink treats as no link.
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
    // Both dates get the same reading, so a new phone order starts validated at the moment it was
    // ordered.
    order.setValue(QStringLiteral("DATEORDERED"), now);
    order.setValue(QStringLiteral("ORDERVALIDATEDDATETIME"), now);
    order.setValue(QStringLiteral("STATUS"), QStringLiteral("SAVED"));
    order.setValue(QStringLiteral("EXCLUDE"), QStringLiteral("N"));
}

bool validateOrder(Dataset& order, const QVariant& pfid, const std::function<QDateTime()>& serverNow)
{
    // The flag is reset before returning false so the row never keeps a validation its user may
    // not give.
    if (!hasPhysicianLink(pfid)) {
        order.setValue(QStringLiteral("VALIDATE"), QStringLiteral("N"));
        return false;
    }
    // serverNow is called only on this path, so a refused validation costs no clock reading.
    order.setValue(QStringLiteral("ORDERVALIDATEDDATETIME"), serverNow());
    return true;
}

bool orderCanBeSaved(bool posted, const QString& text, const QVariant& requestedBy, const QVariant& dateOrdered,
                     const QVariant& validatedOn)
{
    // toLongLong gives 0 for a value that is not a number, so a requester such as "abc" fails just
    // like a null one; 0 and negatives fail too.
    return !posted && !text.trimmed().isEmpty() && !requestedBy.isNull() && requestedBy.toLongLong() > 0
           && !dateOrdered.isNull() && !validatedOn.isNull();
}

bool orderCanBeSaved(bool posted, const Dataset& order, const QString* text)
{
    // A closed dataset cannot be read, so it is never saveable.
    if (!order.isOpen())
        return false;
    // A given text wins over DOCTORSORDER, so the check can follow the editor before the typed
    // text reaches the row.
    return orderCanBeSaved(posted, text ? *text : order.text(QStringLiteral("DOCTORSORDER")),
                           order.value(QStringLiteral("ORDERREQUESTEDBY")), order.value(QStringLiteral("DATEORDERED")),
                           order.value(QStringLiteral("ORDERVALIDATEDDATETIME")));
}

QString whyOrderCannotBeSaved(bool posted, const QString& text, const QVariant& requestedBy,
                              const QVariant& dateOrdered, const QVariant& validatedOn, int physicians)
{
    if (posted)
        return QStringLiteral("The summary is posted: its orders can no longer be changed.");
    if (text.trimmed().isEmpty())
        return QStringLiteral("Type the order to save it.");
    // physicians changes only the wording, never whether a reason is returned.
    if (requestedBy.isNull() || requestedBy.toLongLong() <= 0)
        return physicians > 0 ? QStringLiteral("Choose who requested the order (REQUESTED BY).")
                              : QStringLiteral("No physician is listed for this admission, so no order can be saved.");
    if (dateOrdered.isNull())
        return QStringLiteral("Enter the date ordered.");
    if (validatedOn.isNull())
        return QStringLiteral("Enter the validation date.");
    // Empty exactly when orderCanBeSaved with the same values returns true.
    return {};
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
    // Checked before anything is read or a transaction opened.
    if (!orders.isEditing())
        throw DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(orders.name()));
    // State, ID and the entered values are taken before post, which leaves insert or edit state
    // and would lose them.
    const bool adding = orders.state() == Dataset::State::Insert;
    const QVariant id = orders.value(QStringLiteral("ID"));
    const QVariantMap entered = enteredValues(orders);
    try {
        Transaction transaction(dm.db_1);
        // One clock reading serves every stamp of this save.
        const QDateTime now = dm.readClock(dm.brw_ST);
        if (adding)
            stampNewOrder(orders, admissionId, userId, now);
        else
            stampChangedOrder(orders, userId, now);
        // Another workstation may have changed the order since: the stamp names this save.
        orders.writeAlways({QStringLiteral("UPDATEDBY")});
        orders.post();
        // post moves the row into the change cache and applyUpdates writes it. commit follows only
        // after both succeed, so a failure in either leaves the transaction uncommitted.
        orders.applyUpdates();
        transaction.commit();
    } catch (...) {
        // Held before restoreEntry runs, so the database's refusal, and not anything raised while
        // restoring, reaches the caller.
        const std::exception_ptr refusal = std::current_exception();
        restoreEntry(orders, adding, id, entered);
        std::rethrow_exception(refusal);
    }
    // Read after applyUpdates, so a new order returns the ID the row holds once written.
    return orders.value(QStringLiteral("ID")).toLongLong();
}

} // namespace qor::orders
