/*
 * Computes calculated columns for the hospital-record, patient and inpatient-list datasets.
 * IpdListCalc resolves the list's field indexes once, then fills each row's address, name,
 * disposition, transfer marks and date texts. It caches date texts by day and looks up the
 * admission's summary state in a status dataset: "Y" posted, "N" draft, "E" none.
 * brw_IpdListCalcFields runs it on a one-row MemTable. The other functions map row values to print
 * boxes: digits of dates and 12-hour times, "P" marks, addresses and accreditation characters.
 */
#include "CalcFields.h"

#include "DbError.h"
#include "HospitalDatasets.h"
#include "MemTable.h"
#include "SummaryDatasets.h"

namespace qor::calc {

namespace {

// The value written into a box field to tick it.
const QString kP = QStringLiteral("P");

QString str(const CalcRow& row, const char* column)
{
    const QVariant v = row.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

QDateTime stamp(const CalcRow& row, const char* column)
{
    const QVariant v = row.value(QLatin1String(column));
    return v.isNull() ? QDateTime() : v.toDateTime();
}


// The printed form has one box per digit of the date and of the 12-hour time.
void setMomentBoxes(CalcRow& out, const QString& prefix, const QDateTime& dt, const QString& timeField,
                    const QString& pmTimeField)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    // Hours 0 and 12 both show as 12, so 13:40 gives H1 0 and H2 1.
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    auto put = [&](const char* suffix, int digit) { out.insert(prefix + QLatin1String(suffix), digit); };
    put("M1", d.month() / 10);
    put("M2", d.month() % 10);
    put("D1", d.day() / 10);
    put("D2", d.day() % 10);
    // For example, the year 2024 gives Y1 to Y4 as 2, 0, 2, 4.
    put("Y1", d.year() / 1000 % 10);
    put("Y2", d.year() / 100 % 10);
    put("Y3", d.year() / 10 % 10);
    put("Y4", d.year() % 10);
    put("H1", hour12 / 10);
    put("H2", hour12 % 10);
    put("MIN1", t.minute() / 10);
    put("MIN2", t.minute() % 10);
    // Only one of the AM and PM boxes, and one of the two time texts, is set; the other stays out
    // of the result.
    if (t.hour() < 12) {
        out.insert(prefix + QStringLiteral("AM"), kP);
        out.insert(timeField, timeText12(t));
    } else {
        out.insert(prefix + QStringLiteral("PM"), kP);
        out.insert(pmTimeField, timeText12(t));
    }
}

} // namespace

namespace {

// Indexed by disposition id minus 1, so ids 1 to 9 map to these names in order.
const QString kDispositions[] = {QStringLiteral("DISCHARGED"), QStringLiteral("TRANSFFERED"), QStringLiteral("HAMA"),
                                 QStringLiteral("ABSCONDED"),  QStringLiteral("UNIMPROVED"),  QStringLiteral("IMPROVED"),
                                 QStringLiteral("EXPIRED"),    QStringLiteral("WELL BABY"),   QStringLiteral("OTHERS")};
const QString kPosted = QStringLiteral("Y");
const QString kDraft = QStringLiteral("N");
const QString kNoSummary = QStringLiteral("E");
const QString kStillAdmitted = QStringLiteral("STILL ADMITTED");

const QString& dispositionText(const QVariant& dispositionId)
{
    // A static empty text, so the function can always return a reference.
    static const QString none;
    if (dispositionId.isNull())
        return none;
    bool ok = false;
    const int id = dispositionId.toInt(&ok);
    // A non-numeric id, 0 or anything above 9 gives an empty text, and calculate then leaves
    // DISPOSITION as it was.
    if (!ok || id < 1 || id > 9)
        return none;
    return kDispositions[id - 1];
}

// "MM/dd/yyyy" without parsing a format for every row.
QString monthDayYear(const QDate& d)
{
    // An invalid date reports year 0 and goes through QDate::toString, as do years that do not fit
    // four digits.
    if (d.year() < 1 || d.year() > 9999)
        return d.toString(QStringLiteral("MM/dd/yyyy"));
    QString out(10, Qt::Uninitialized);
    QChar* p = out.data();
    // Writes the value's last count digits from right to left, then advances; month 3 with count 2
    // writes "03".
    auto digits = [&p](int value, int count) {
        for (int i = count - 1; i >= 0; --i) {
            p[i] = QChar(u'0' + value % 10);
            value /= 10;
        }
        p += count;
    };
    digits(d.month(), 2);
    *p++ = u'/';
    digits(d.day(), 2);
    *p++ = u'/';
    digits(d.year(), 4);
    return out;
}

// The pieces one after the other, in one allocation of the exact size.
QString concat(std::initializer_list<QStringView> pieces)
{
    // The first pass sums the sizes so that the reserve below fits them all exactly.
    qsizetype size = 0;
    for (const QStringView p : pieces)
        size += p.size();
    QString out;
    out.reserve(size);
    for (const QStringView p : pieces)
        out.append(p);
    return out;
}

} // namespace

QString dispositionName(const QVariant& dispositionId)
{
    return dispositionText(dispositionId);
}

// A missing column throws a DbError naming the list and the field, here rather than on each row.
IpdListCalc::IpdListCalc(const Dataset& list)
{
    const auto at = [&list](const char* name) {
        const int i = list.fieldIndex(QString::fromLatin1(name));
        if (i < 0)
            throw DbError(QStringLiteral("%1: Field '%2' not found").arg(list.name(), QLatin1String(name)));
        return i;
    };
    id_ = at("ID");
    last_ = at("LASTNAME");
    first_ = at("FIRSTNAME");
    middle_ = at("MIDDLENAME");
    admitted_ = at("DATETIMEADMITTED");
    discharged_ = at("DATETIMEDISCHARGED");
    transReason_ = at("TRANSREASON");
    dispositionId_ = at("DISPOSITIONID");
    street_ = at("NOSTREET");
    barangay_ = at("BARANGAY");
    city_ = at("CITY");
    province_ = at("PROVINCE");
    zip_ = at("ZIPCODE");
    patName_ = at("PATNAME");
    transYes_ = at("TRANSYES");
    transNo_ = at("TRANSNO");
    date_ = at("DATE");
    admittedText_ = at("ADMITTED");
    medAbs_ = at("MEDABSDISCHARGE");
    state_ = at("CF4POSTED");
    disposition_ = at("DISPOSITION");
    address_ = at("ADRESS");
}

// calculate copies each returned text into the row before asking for another date, because a later
// insert may move or clear the stored texts.
const QString& IpdListCalc::dateText(const QDate& date)
{
    const qint64 day = date.toJulianDay();
    auto it = dates_.constFind(day);
    if (it != dates_.constEnd())
        return *it;
    if (dates_.size() > 20000) // a list spans some months; this only bounds a long session
        dates_.clear();
    return *dates_.insert(day, monthDayYear(date));
}

QString IpdListCalc::calculate(Dataset& ds, const Dataset& status)
{
    // An empty disposition leaves the DISPOSITION column as it was.
    const QString& disposition = dispositionText(ds.value(dispositionId_));
    if (!disposition.isEmpty())
        ds.setText(disposition_, disposition);

    // The separators stand even when a part is empty, as the list has always shown it.
    const QStringView sep = u", ";
    ds.setText(address_, concat({ds.textOf(street_), sep, ds.textOf(barangay_), sep, ds.textOf(city_), sep,
                                 ds.textOf(province_), sep, ds.textOf(zip_)}));
    // Last name A, first name B and no middle name give "A, B " with a trailing blank.
    ds.setText(patName_, concat({ds.textOf(last_), sep, ds.textOf(first_), u" ", ds.textOf(middle_)}));

    // Only one of TRANSYES and TRANSNO is set; the other keeps whatever the row held.
    ds.setText(ds.textOf(transReason_).trimmed().isEmpty() ? transNo_ : transYes_, kP);

    const QDate discharged = ds.dateOf(discharged_);
    const QDate admitted = ds.dateOf(admitted_);
    // A discharged row gets its date in both DATE and MEDABSDISCHARGE. A row still in hospital
    // gets "STILL ADMITTED" there, and its DATE is left untouched.
    if (discharged.isValid()) {
        const QString& text = dateText(discharged);
        ds.setText(date_, text);
        ds.setText(medAbs_, text);
    } else {
        ds.setText(medAbs_, kStillAdmitted);
    }
    if (admitted.isValid())
        ds.setText(admittedText_, dateText(admitted));

    // The state is also returned so that the caller can tally it with countState.
    const QString state = stateOf(status, ds.value(id_));
    if (!state.isEmpty())
        ds.setText(state_, state);
    return state;
}

QString IpdListCalc::stateOf(const Dataset& status, const QVariant& admissionId)
{
    if (!status.isOpen())
        return QString();
    // The field indexes are resolved again only when a different status dataset is passed in.
    if (&status != status_) {
        statusKey_ = status.fieldIndex(QStringLiteral("HOSPITALRECORDID"));
        statusPosted_ = status.fieldIndex(QStringLiteral("CF4POSTED"));
        status_ = &status;
    }
    const int row = status.findRow(statusKey_, admissionId);
    if (row < 0)
        return kNoSummary;
    // Any value other than "Y", null included, counts as a draft.
    return status.valueAt(row, statusPosted_).toString() == kPosted ? kPosted : kDraft;
}

// An empty state, as from a closed status dataset, is counted nowhere.
void countState(const QString& state, int& posted, int& draft, int& empty)
{
    if (state == kPosted)
        ++posted;
    else if (state == kDraft)
        ++draft;
    else if (state == kNoSummary)
        ++empty;
}

CalcRow brw_IpdListCalcFields(const CalcRow& row)
{
    // A one-row list built with the inpatient list's fields. If its status table is not open,
    // stateOf gives an empty state and CF4POSTED stays unset.
    const QueryDef def = dm1::ipdListQuery();
    MemTable list(def.name, def.fields, true);
    const MemTable closedStatus(QStringLiteral("brw_RFAStatus"), dm1::summaryStatusQuery().fields);
    IpdListCalc calc(list);
    list.setCalcHandler([&](Dataset& d) { calc.calculate(d, closedStatus); });
    list.appendRow(row);
    CalcRow out;
    // Only calculated, non-null values are returned, so the caller's stored columns are never part
    // of the result.
    for (int i = 0; i < list.fields().size(); ++i) {
        const QVariant v = list.value(i);
        if (list.fields()[i].calculated && !v.isNull())
            out.insert(list.fields()[i].name, v);
    }
    return out;
}

// The same lookup as IpdListCalc::stateOf, but it finds the columns by name on every call.
QString summaryState(const Dataset& status, const QVariant& admissionId)
{
    if (!status.isOpen())
        return QString();
    const int row = status.findRow(QStringLiteral("HOSPITALRECORDID"), admissionId);
    if (row < 0)
        return kNoSummary;
    return status.valueAt(row, QStringLiteral("CF4POSTED")).toString() == kPosted ? kPosted : kDraft;
}

QString timeText12(const QTime& t)
{
    // The hour is padded to two digits: 00:07 gives "12:07 AM" and 13:40 gives "01:40 PM".
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return QStringLiteral("%1:%2 %3")
        .arg(hour12, 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

CalcRow brw_PatientCalcFields(const CalcRow& row)
{
    CalcRow out;
    const QString middle = str(row, "MIDDLENAME").trimmed();
    // The first character followed by a dot: a middle name "MID" gives "M.".
    if (!middle.isEmpty())
        out.insert(QStringLiteral("MI"), middle.left(1) + QLatin1Char('.'));
    out.insert(str(row, "TRANSREASON").trimmed().isEmpty() ? QStringLiteral("TRANSNO") : QStringLiteral("TRANSYES"),
               kP);
    const QString sex = str(row, "SEX");
    // Only the exact upper-case texts tick a box; any other sex value ticks neither.
    if (sex == QLatin1String("MALE"))
        out.insert(QStringLiteral("SEXM"), kP);
    else if (sex == QLatin1String("FEMALE"))
        out.insert(QStringLiteral("SEXF"), kP);

    const QDateTime admitted = stamp(row, "DATETIMEADMITTED");
    if (admitted.isValid())
        setMomentBoxes(out, QStringLiteral("ADM"), admitted, QStringLiteral("ADMTIME"), QStringLiteral("ADMTIMEPM"));

    const QDateTime discharged = stamp(row, "DATETIMEDISCHARGED");
    if (discharged.isValid()) {
        setMomentBoxes(out, QStringLiteral("DIS"), discharged, QStringLiteral("DISTIME"), QStringLiteral("DISTIMEPM"));
        const QString disposition = str(row, "DISPOSITION");
        // Only a discharged row gets disposition boxes. "IMPROVED" or "DISCHARGE" ticks IMPROVED,
        // each of the four other listed texts ticks the box of the same name, and any other value
        // ticks none.
        if (disposition == QLatin1String("IMPROVED") || disposition == QLatin1String("DISCHARGE"))
            out.insert(QStringLiteral("IMPROVED"), kP);
        else if (disposition == QLatin1String("HAMA") || disposition == QLatin1String("EXPIRED")
                 || disposition == QLatin1String("ABSCONDED") || disposition == QLatin1String("TRANSFERRED"))
            out.insert(disposition, kP);
    }
    return out;
}

QString composeAddress(const QString& street, const QString& barangay, const QString& city,
                       const QString& province)
{
    QString address;
    // Each non-blank part is upper-cased and followed by ", ". A blank street, barangay "b", city
    // "c" and a blank province give "B, C, ".
    for (const QString* part : {&street, &barangay, &city})
        if (!part->trimmed().isEmpty())
            address += part->toUpper() + QStringLiteral(", ");
    if (!province.trimmed().isEmpty())
        address += province.toUpper();
    return address;
}

static QString addressOf(const CalcRow& row)
{
    return composeAddress(str(row, "NOSTREET"), str(row, "BARANGAY"), str(row, "CITY"), str(row, "PROVINCE"));
}

CalcRow brw_HCICalcFields(const CalcRow& row)
{
    CalcRow out;
    out.insert(QStringLiteral("ADDRESS"), addressOf(row));
    const QString accreditation = str(row, "PHICACCREDITATIONNO");
    // Up to the first nine characters go one per box, ACC1 to ACC9; a shorter number leaves the
    // remaining boxes unset.
    for (int i = 0; i < 9 && i < accreditation.size(); ++i)
        out.insert(QStringLiteral("ACC%1").arg(i + 1), QString(accreditation.at(i)));
    return out;
}

CalcRow qry_HospRecCalcFields(const CalcRow& row)
{
    CalcRow out;
    out.insert(QStringLiteral("ADDRESS"), addressOf(row));
    const QString sex = str(row, "SEX");
    // Other sex values leave GENDER out of the result.
    if (sex == QLatin1String("MALE"))
        out.insert(QStringLiteral("GENDER"), QStringLiteral("M"));
    else if (sex == QLatin1String("FEMALE"))
        out.insert(QStringLiteral("GENDER"), QStringLiteral("F"));
    return out;
}

} // namespace qor::calc
