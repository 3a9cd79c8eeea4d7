// The entry rules and required-field checks of the clinical summary and the rules of a doctor's
// order, on rows the input fills with any values (flags, blanks, nulls, text, numbers) in any
// column. The checks must agree with what they report, and an order must obey its rules.
#include "Database.h"
#include "Error.h"
#include "FuzzInput.h"
#include "MemTable.h"
#include "dm1/HospitalDatasets.h"
#include "dm1/OrderDatasets.h"
#include "dm1/OrderRules.h"
#include "dm1/SummaryDatasets.h"
#include "dm1/SummaryRules.h"
#include "Vocabulary.h"

#include <QCoreApplication>
#include <QDateTime>

#include <memory>

namespace {

using qor::fuzz::FuzzInput;

// Picks one of eight kinds of value from one input byte taken modulo 8. The kinds are a null
// variant, "Y", "N", three spaces, an empty string, a number, a timestamp, or up to 24 bytes of
// text. A seventh choice falls to the default text case. The number is the next byte minus 64, so
// it lies from -64 to 191; for example, byte 10 gives -54.
QVariant anyValue(FuzzInput& in)
{
    switch (in.choice(8)) {
    case 0: return {};
    case 1: return QStringLiteral("Y");
    case 2: return QStringLiteral("N");
    case 3: return QStringLiteral("   ");
    case 4: return QString();
    case 5: return qlonglong(qint64(in.byte()) - 64);
    // The day is capped at 28 so every month and year drawn yields a real date, and the hour runs
    // from 0 to 23.
    case 6: return QDateTime(QDate(2000 + in.choice(60), 1 + in.choice(12), 1 + in.choice(28)), QTime(in.choice(24), 0));
    default: return in.text(24);
    }
}

// A value may not suit its column (text in a number): the dataset refuses it as a user error.
void setAny(qor::Dataset& ds, FuzzInput& in)
{
    // The index is taken modulo the field count, so any column can be hit, whatever its type.
    const int field = in.choice(ds.fields().size());
    try {
        ds.setValue(field, anyValue(in));
    } catch (const qor::Error&) {
    }
}

// The fields of the data module's datasets the rules read, taken from its own definitions.
struct Layouts {
    // Copied once from the data module's own datasets, so the rules see the real column names and
    // types.
    qor::FieldList summary, hospitalRecord, order, drugLine;
};
// Set in LLVMFuzzerInitialize before any run, and only read afterwards.
const Layouts* layouts = nullptr;

// Appends the asked number of rows and gives each up to 11 random assignments before posting it.
// With zero rows, the caller appends and fills the row itself.
std::unique_ptr<qor::MemTable> table(const qor::FieldList& fields, int rows, FuzzInput& in)
{
    auto t = std::make_unique<qor::MemTable>(QStringLiteral("tb_Fuzz"), fields, true);
    for (int r = 0; r < rows; ++r) {
        t->append();
        for (int n = in.choice(12); n > 0; --n)
            setAny(*t, in);
        t->post();
    }
    return t;
}

// A page passes exactly when it has no warnings, and every warning must carry both a text and a
// caption.
void checkPage(const qor::summary::PageCheck& check)
{
    QOR_FUZZ_CHECK(check.passes == check.warnings.isEmpty());
    for (const auto& w : check.warnings)
        QOR_FUZZ_CHECK(!w.text.isEmpty() && !w.caption.isEmpty());
}

void summaryRules(FuzzInput& in)
{
    // The summary row is appended and never posted, so the rules read a row still being edited.
    const auto summaryTable = table(layouts->summary, 0, in);
    const auto hospitalTable = table(layouts->hospitalRecord, 1, in);
    qor::MemTable& summary = *summaryTable;
    const qor::MemTable& hospital = *hospitalTable;
    summary.append();
    // Up to 63 random assignments, which may hit any column, including the flags below.
    for (int n = in.choice(64); n > 0; --n)
        setAny(summary, in);
    // The flags the rules read, set to anything.
    for (const auto& item : qor::vocab::kPastHistory)
        if (in.choice(2))
            summary.setValue(QLatin1String(item.column), anyValue(in));

    const QString others = in.text(16);
    // Each set flag's phrase must appear in the order of kPastHistory. Each search starts just
    // past the previous match, so a missing or out-of-order phrase gives an index below from. For
    // example, a match at 0 with a 10-character phrase moves the next search to 10.
    const QString history = qor::summary::composePastHistory(summary, others);
    int from = 0;
    for (const auto& item : qor::vocab::kPastHistory) {
        if (!qor::summary::isSet(summary, item.column))
            continue;
        const int at = int(history.indexOf(QLatin1String(item.composed), from));
        QOR_FUZZ_CHECK(at >= from);
        from = at + int(qstrlen(item.composed));
    }
    // The free "others" text, when its flag is set, must end the composed history, trimmed.
    if (qor::summary::isSet(summary, qor::vocab::kPastHistoryOthers.column))
        QOR_FUZZ_CHECK(history.endsWith(others.trimmed()));

    // Free text in any of the first eight exam systems makes that system pass, whatever its other
    // columns hold.
    for (int system = 0; system < 8; ++system)
        if (!qor::summary::isBlank(summary, qor::vocab::kExamSystems[system].freeText))
            QOR_FUZZ_CHECK(qor::summary::examSystemPasses(summary, system));

    const auto reason = qor::summary::checkReasonForAdmission(summary, hospital);
    checkPage(reason);
    // A passing admission reason implies that the present illness is filled in.
    if (reason.passes)
        QOR_FUZZ_CHECK(!qor::summary::isBlank(summary, "HISTORYOFPRESENTILLNESS"));
    checkPage(qor::summary::checkSignsAndSymptoms(summary));
    checkPage(qor::summary::checkPhysicalExam(summary, 2));
    checkPage(qor::summary::checkPhysicalExam(summary, 3));

    const auto ordersTable = table(layouts->order, in.choice(4), in);
    qor::MemTable& orders = *ordersTable;
    const auto ordersCheck = qor::summary::checkDoctorsOrders(orders);
    checkPage(ordersCheck);
    // The orders page passes exactly when at least one order exists and no row has VALIDATE equal
    // to "N". A blank or null VALIDATE does not block it.
    QOR_FUZZ_CHECK(ordersCheck.passes == (!orders.isEmpty() && orders.findRow(QStringLiteral("VALIDATE"), QStringLiteral("N")) < 0));
    const auto drugsTable = table(layouts->drugLine, in.choice(4), in);
    qor::MemTable& drugs = *drugsTable;
    const auto drugsCheck = qor::summary::checkMedicineRecord(drugs, summary);
    // The medicine check always runs, but its page is judged only when drug lines exist.
    if (!drugs.isEmpty())
        checkPage(drugsCheck);
}

void orderRules(FuzzInput& in)
{
    // The values are a null variant, zero, a positive id, text, and a null value of integer type.
    // The last is distinct from the invalid variant.
    const QVariant pfids[] = {QVariant(), QVariant(qlonglong(0)), QVariant(qlonglong(7)), QVariant(in.text(6)),
                              QVariant(QMetaType::fromType<qlonglong>())};
    const QVariant pfid = pfids[in.choice(5)];
    const QDateTime now(QDate(2024, 5, 1 + in.choice(28)), QTime(in.choice(24), in.choice(60)));
    const auto orderTable = table(layouts->order, 0, in);
    qor::MemTable& order = *orderTable;
    order.append();
    // A fresh order's VALIDATE must match the defaults for the same pfid. Its type must be "D"
    // exactly when the pfid links to a physician.
    qor::orders::startOrder(order, pfid, now);
    const qor::orders::OrderDefaults defaults = qor::orders::orderDefaults(pfid);
    QOR_FUZZ_CHECK(order.text(QStringLiteral("VALIDATE")) == defaults.validate);
    QOR_FUZZ_CHECK((defaults.orderType == QLatin1String("D")) == qor::orders::hasPhysicianLink(pfid));
    // Random values may overwrite anything startOrder set, including VALIDATE.
    for (int n = in.choice(8); n > 0; --n)
        setAny(order, in);
    if (in.choice(2)) {
        order.setValue(QStringLiteral("VALIDATE"), QStringLiteral("Y"));
        // Validation succeeds only for a pfid with a physician link. A refusal must turn the tick
        // back to "N".
        const bool validated = qor::orders::validateOrder(order, pfid, [&] { return now; });
        QOR_FUZZ_CHECK(validated == qor::orders::hasPhysicianLink(pfid));
        if (!validated)
            QOR_FUZZ_CHECK(order.text(QStringLiteral("VALIDATE")) == QLatin1String("N"));
    }
    const QString typed = in.text(12);
    // A posted summary never allows saving. Otherwise saving needs non-blank typed text and a
    // positive requester.
    QOR_FUZZ_CHECK(!qor::orders::orderCanBeSaved(true, order, &typed));
    if (qor::orders::orderCanBeSaved(false, order, &typed)) {
        QOR_FUZZ_CHECK(!typed.trimmed().isEmpty());
        QOR_FUZZ_CHECK(order.value(QStringLiteral("ORDERREQUESTEDBY")).toLongLong() > 0);
    }
    // Ranges from 1 to 256, so it is always a positive user id.
    const qint64 user = qint64(in.byte()) + 1;
    if (in.choice(2))
        qor::orders::stampNewOrder(order, 42, user, now);
    else
        qor::orders::stampChangedOrder(order, user, now);
    // Whichever stamp ran, a validated order must name the stamping user as its validator.
    if (order.text(QStringLiteral("VALIDATE")) == QLatin1String("Y"))
        QOR_FUZZ_CHECK(order.value(QStringLiteral("ORDERVALIDATEBY")).toLongLong() == user);
    // Random values may still be refused when stored; that is a user error, not a finding.
    try {
        order.post();
    } catch (const qor::Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The application object lives for the whole process, as Qt needs one before datasets are
    // built.
    new QCoreApplication(*argc, *argv);
    // Never opened: the datasets only lend their field lists.
    static qor::Database db(QStringLiteral("fuzz"));
    static const qor::dm1::SummaryDatasets summary(&db);
    static const qor::dm1::HospitalDatasets hospital(&db);
    static const qor::dm1::OrderDatasets orders(&db);
    layouts = new Layouts{summary.qry_RFA.fields(), hospital.qry_HospRec.fields(), orders.qry_DocOrder.fields(),
                          orders.tb_Drugs.fields()};
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput in(data, size);
    // The first byte picks the summary rules or the order rules; the rest of the input drives the
    // chosen path.
    if (in.choice(2))
        summaryRules(in);
    else
        orderRules(in);
    return 0;
}
