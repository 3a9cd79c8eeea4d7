/*
 * Builds the data module: the connection base comes first, then each area's datasets on that
 * connection. The constructor hooks a calculation handler onto each dataset that has calculated
 * fields, then gathers every dataset into one list for look-up by name. Each plain handler copies
 * the row's stored columns into a CalcRow, passes it to the matching rule in qor::calc, and writes
 * the returned values back onto the row. The server clock is read through a query. The last
 * reading and a timer since then let shownServerNow skip the round trip, while stamps always read
 * the clock afresh.
 */
#include "Tdm_1.h"

#include "DbError.h"

// Starts null; code that reads it before the module is assigned gets null.
Tdm_1* dm_1 = nullptr;

namespace qor::dm1 {

DataModuleConnection::DataModuleConnection() : db_1(QStringLiteral("dm_1.db_1")) {}

} // namespace qor::dm1

using qor::Dataset;
using qor::calc::CalcRow;

namespace {

// The stored columns of the row being calculated, for the plain calculation rules.
CalcRow storedValues(const Dataset& ds)
{
    CalcRow row;
    const qor::FieldList& fields = ds.fields();
    // Loops by index so value(i) reads the same column as fields[i]. Calculated fields are left
    // out, so a rule sees only stored values, keyed by field name.
    for (int i = 0; i < fields.size(); ++i)
        if (!fields[i].calculated)
            row.insert(fields[i].name, ds.value(i));
    return row;
}

// Writes every value the rule returned onto the current row by name; an empty result changes
// nothing.
void setCalculated(Dataset& ds, const CalcRow& values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        ds.setValue(it.key(), it.value());
}

} // namespace

Tdm_1::Tdm_1()
    : SummaryDatasets(&db_1), DocumentDatasets(&db_1), HospitalDatasets(&db_1), OrderDatasets(&db_1),
      PharmacyDatasets(&db_1), UserDatasets(&db_1)
{
    // The inner lambda captures this, so the handlers work only while this module lives; copying
    // is deleted for the same reason.
    auto wire = [this](Dataset& ds, void (Tdm_1::*handler)(Dataset&)) {
        ds.setCalcHandler([this, handler](Dataset& d) { (this->*handler)(d); });
    };
    wire(brw_IpdList, &Tdm_1::brw_IpdListCalcFields);
    wire(brw_IpdAdmission, &Tdm_1::brw_IpdAdmissionCalcFields);
    wire(brw_Patient, &Tdm_1::brw_PatientCalcFields);
    wire(brw_HCI, &Tdm_1::brw_HCICalcFields);
    wire(qry_HospRec, &Tdm_1::qry_HospRecCalcFields);
    wire(qry_RFA, &Tdm_1::qry_RFACalcFields);
    wire(qry_DisSum, &Tdm_1::qry_DisSumCalcFields);
    wire(qry_PCR, &Tdm_1::qry_PCRCalcFields);
    wire(qry_MedAbs, &Tdm_1::qry_MedAbsCalcFields);
    wire(brw_DocOrder, &Tdm_1::brw_DocOrderCalcFields);
    wire(tb_Drugs, &Tdm_1::tb_DrugsCalcFields);
    // qry_User and qry_UserList share one handler because both are built from the same lines and
    // field list.
    wire(qry_User, &Tdm_1::qry_UserCalcFields);
    wire(qry_UserList, &Tdm_1::qry_UserCalcFields);

    // all_ follows the areas in this order, each in its own datasets() order. dataset() returns
    // the first match, so with a repeated name the earlier area wins.
    all_ = SummaryDatasets::datasets() + DocumentDatasets::datasets() + HospitalDatasets::datasets()
        + OrderDatasets::datasets() + PharmacyDatasets::datasets() + UserDatasets::datasets();
}

// Linear, case-insensitive search: "QRY_USER" finds qry_User. Returns null when no name matches.
qor::Dataset* Tdm_1::dataset(const QString& name) const
{
    for (Dataset* ds : all_)
        if (ds->name().compare(name, Qt::CaseInsensitive) == 0)
            return ds;
    return nullptr;
}

// Closing first makes open run the query again, so each call is a fresh reading rather than the
// row already held.
QDateTime Tdm_1::readClock(qor::Query& clock)
{
    clock.close();
    clock.open();
    // The clock reads through the company table; without its row the server still has a clock.
    const QDateTime now = clock.isEmpty() ? db_1.serverNow() : clock.valueAt(0, QStringLiteral("NOW")).toDateTime();
    // Every reading, through any clock query, resets the base that shownServerNow carries forward.
    lastClock_ = now;
    sinceClock_.start();
    return now;
}

QDateTime Tdm_1::shownServerNow()
{
    constexpr qint64 kFreshMs = 10 * 60 * 1000;
    // Reads the server when nothing has been read yet or the timer never started. Example: read at
    // 10:00:00 and asked at 10:04:30, it returns 10:04:30 with no query; asked at 10:11, it reads
    // the server again.
    if (!lastClock_.isValid() || !sinceClock_.isValid() || sinceClock_.elapsed() > kFreshMs)
        return serverNow();
    return lastClock_.addMSecs(sinceClock_.elapsed());
}

QDateTime Tdm_1::serverNow() { return readClock(brw_ServerDateTime); }

void Tdm_1::stamp(Dataset& dataset, qint64 userId, const qor::StampColumns& created,
                  const qor::StampColumns& updated, qor::Query* clock)
{
    // Only a row in edit or insert can be stamped. Insert picks the created pair; any other
    // editing state picks the updated pair.
    if (!dataset.isEditing())
        throw qor::DbError(QStringLiteral("%1: Dataset not in edit or insert mode").arg(dataset.name()));
    stampWith(dataset, userId, dataset.state() == Dataset::State::Insert ? created : updated, clock);
}

void Tdm_1::stampWith(Dataset& dataset, qint64 userId, const qor::StampColumns& columns, qor::Query* clock)
{
    // The clock is read even when columns.who is empty, so the time column is always written.
    // Without a clock argument it uses brw_ServerDateTime.
    const QDateTime now = readClock(clock ? *clock : brw_ServerDateTime);
    if (!columns.who.isEmpty()) {
        dataset.setValue(columns.who, QVariant::fromValue<qlonglong>(userId));
        // Another workstation may have stamped the row since this copy was read: the stamp
        // must name this save even where this copy already held the same user.
        if (auto* query = dynamic_cast<qor::Query*>(&dataset))
            query->writeAlways({columns.who});
    }
    dataset.setValue(columns.when, now);
}

// brw_RFA is retargeted first because the admission's handler reads brw_RFA for the summary state.
// The summaries must already be narrowed when the admission row is calculated.
void Tdm_1::openIpdAdmission(qint64 admissionId)
{
    qor::retarget(brw_RFA, qor::conditions::byAdmission(QStringLiteral("HOSP.ID"), admissionId));
    qor::retarget(brw_IpdAdmission, qor::conditions::byAdmission(QStringLiteral("D.ID"), admissionId));
}

qor::Condition Tdm_1::ipdListCondition(bool admittedMode, const QDate& from, const QDate& to, int filterIndex,
                                       const QString& searchText, const QString& alias) const
{
    // Forwards every argument unchanged and adds only this connection's dialect.
    return qor::ipdListCondition(admittedMode, from, to, filterIndex, searchText, alias, db_1.dialect());
}

// ipdListCalc_ works the row out against brw_RFAStatus. countState takes posted, draft and empty
// by reference, so resetCounters belongs before a new search.
void Tdm_1::brw_IpdListCalcFields(Dataset& DataSet)
{
    // While the status look-up is closed the state stays empty and nothing is counted.
    qor::calc::countState(ipdListCalc_.calculate(DataSet, brw_RFAStatus), posted, draft, empty);
}

void Tdm_1::brw_IpdAdmissionCalcFields(Dataset& DataSet)
{
    // The patient list's rule fills the same fields here. The summary state then comes from
    // brw_RFA, matched by this row's ID.
    const CalcRow row = storedValues(DataSet);
    setCalculated(DataSet, qor::calc::brw_IpdListCalcFields(row));
    const QString state = qor::calc::summaryState(brw_RFA, row.value(QStringLiteral("ID")));
    // An empty state leaves CF4POSTED as the list rule set it.
    if (!state.isEmpty())
        DataSet.setValue(QStringLiteral("CF4POSTED"), state);
}

void Tdm_1::brw_PatientCalcFields(Dataset& DataSet)
{
    setCalculated(DataSet, qor::calc::brw_PatientCalcFields(storedValues(DataSet)));
}

void Tdm_1::brw_HCICalcFields(Dataset& DataSet)
{
    setCalculated(DataSet, qor::calc::brw_HCICalcFields(storedValues(DataSet)));
}

void Tdm_1::qry_HospRecCalcFields(Dataset& DataSet)
{
    setCalculated(DataSet, qor::calc::qry_HospRecCalcFields(storedValues(DataSet)));
}

void Tdm_1::qry_RFACalcFields(Dataset& DataSet)
{
    setCalculated(DataSet, qor::calc::qry_RFACalcFields(storedValues(DataSet)));
}

void Tdm_1::qry_DisSumCalcFields(Dataset& DataSet)
{
    // qry_User goes to the rule along with the row, so that query's current contents feed the
    // calculated values; the same holds for qry_PCRCalcFields.
    setCalculated(DataSet, qor::calc::qry_DisSumCalcFields(storedValues(DataSet), qry_User));
}

void Tdm_1::qry_PCRCalcFields(Dataset& DataSet)
{
    setCalculated(DataSet, qor::calc::qry_PCRCalcFields(storedValues(DataSet), qry_User));
}

void Tdm_1::qry_MedAbsCalcFields(Dataset& DataSet)
{
    // Only shown, and calculated again on every change of the row: one reading serves them all.
    setCalculated(DataSet, qor::calc::qry_MedAbsCalcFields(storedValues(DataSet), [this] { return shownServerNow(); }));
}

void Tdm_1::brw_DocOrderCalcFields(Dataset& DataSet)
{
    setCalculated(DataSet, qor::calc::brw_DocOrderCalcFields(storedValues(DataSet)));
}

void Tdm_1::tb_DrugsCalcFields(Dataset& DataSet)
{
    setCalculated(DataSet, qor::calc::tb_DrugsCalcFields(storedValues(DataSet)));
}

void Tdm_1::qry_UserCalcFields(Dataset& DataSet)
{
    setCalculated(DataSet, qor::calc::qry_UserCalcFields(storedValues(DataSet)));
}
