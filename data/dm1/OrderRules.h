#pragma once
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>

class Tdm_1;

namespace qor {

class Dataset;

// The rules of a doctor's order that need no window: what a new order starts with, who may
// validate, when it may be saved, and how it is stamped and written.
namespace orders {

// A user's physician link is USERADMIN.PFID: only a null PFID means none (0 is a link).
bool hasPhysicianLink(const QVariant& pfid);

// The signed-in user's PFID as brw_user1 holds it; null when that list is not loaded.
QVariant signedInPfid(const Tdm_1& dm);

// What a new order starts as: a user without a physician link takes phone orders, already
// validated; a physician writes doctor's orders that wait for validation.
struct OrderDefaults {
    QString orderType; // "P" phone order, "D" doctor's order
    QString validate;  // "Y" or "N"
};
OrderDefaults orderDefaults(const QVariant& pfid);

// The order row just appended: defaults by physician link, both dates at `now` (the server's
// clock), status "SAVED", not excluded.
void startOrder(Dataset& order, const QVariant& pfid, const QDateTime& now);

// "VALIDATE" has just been ticked. A user without a physician link may not validate: the flag
// goes back to "N" and the answer is false. Otherwise the validation date becomes the
// server's time.
bool validateOrder(Dataset& order, const QVariant& pfid, const std::function<QDateTime()>& serverNow);

// Whether the order may be saved: the summary is not posted, the text is not blank, a
// physician is named and both dates are set.
bool orderCanBeSaved(bool posted, const QString& text, const QVariant& requestedBy,
                     const QVariant& dateOrdered, const QVariant& validatedOn);
// The same with the row's values; text, when given, stands for what the user has typed.
bool orderCanBeSaved(bool posted, const Dataset& order, const QString* text = nullptr);

// Why the order cannot be saved yet, in a few words for the dialog; empty when it can. The
// reasons are tested in the order orderCanBeSaved lists them; physicians tells whether the
// admission has any physician to name at all.
QString whyOrderCannotBeSaved(bool posted, const QString& text, const QVariant& requestedBy,
                              const QVariant& dateOrdered, const QVariant& validatedOn, int physicians);

// The stamps of a save. A new order gets its admission, creator and "N" for cancelled; a
// changed one its updater. Whoever saves a validated order becomes its validator.
void stampNewOrder(Dataset& order, qint64 admissionId, qint64 userId, const QDateTime& now);
void stampChangedOrder(Dataset& order, qint64 userId, const QDateTime& now);

// Stamps the order being added or changed in qry_DocOrder with one reading of brw_ST, then
// posts and writes it, all in one transaction; returns its ID. When the database refuses it,
// nothing is stored, the list is read again (no unsaved order stays in it looking saved) and
// the order is back in insert (edit) state with what the user entered, ready to be put right
// and saved again; the error is rethrown. Only when a changed order has meanwhile gone from
// the database is nothing left in edit state.
qint64 saveOrder(Tdm_1& dm, qint64 admissionId, qint64 userId);

} // namespace orders
} // namespace qor
