#include "CalcFields.h"

#include "Dataset.h"

namespace qor::calc {

namespace {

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

QString dateText(const QDateTime& dt) { return dt.date().toString(QStringLiteral("MM/dd/yyyy")); }

// The printed form has one box per digit of the date and of the 12-hour time.
void setMomentBoxes(CalcRow& out, const QString& prefix, const QDateTime& dt, const QString& timeField,
                    const QString& pmTimeField)
{
    const QDate d = dt.date();
    const QTime t = dt.time();
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    auto put = [&](const char* suffix, int digit) { out.insert(prefix + QLatin1String(suffix), digit); };
    put("M1", d.month() / 10);
    put("M2", d.month() % 10);
    put("D1", d.day() / 10);
    put("D2", d.day() % 10);
    put("Y1", d.year() / 1000 % 10);
    put("Y2", d.year() / 100 % 10);
    put("Y3", d.year() / 10 % 10);
    put("Y4", d.year() % 10);
    put("H1", hour12 / 10);
    put("H2", hour12 % 10);
    put("MIN1", t.minute() / 10);
    put("MIN2", t.minute() % 10);
    if (t.hour() < 12) {
        out.insert(prefix + QStringLiteral("AM"), kP);
        out.insert(timeField, timeText12(t));
    } else {
        out.insert(prefix + QStringLiteral("PM"), kP);
        out.insert(pmTimeField, timeText12(t));
    }
}

} // namespace

QString dispositionName(const QVariant& dispositionId)
{
    static const char* const names[] = {"DISCHARGED", "TRANSFFERED", "HAMA", "ABSCONDED", "UNIMPROVED",
                                        "IMPROVED", "EXPIRED", "WELL BABY", "OTHERS"};
    if (dispositionId.isNull())
        return QString();
    bool ok = false;
    const int id = dispositionId.toInt(&ok);
    if (!ok || id < 1 || id > 9)
        return QString();
    return QLatin1String(names[id - 1]);
}

CalcRow brw_IpdListCalcFields(const CalcRow& row)
{
    CalcRow out;
    const QString disposition = dispositionName(row.value(QStringLiteral("DISPOSITIONID")));
    if (!disposition.isEmpty())
        out.insert(QStringLiteral("DISPOSITION"), disposition);
    const QString sep = QStringLiteral(", ");
    // The separators stand even when a part is empty, as the list has always shown it.
    out.insert(QStringLiteral("ADRESS"), str(row, "NOSTREET") + sep + str(row, "BARANGAY") + sep + str(row, "CITY")
                                             + sep + str(row, "PROVINCE") + sep + str(row, "ZIPCODE"));
    out.insert(QStringLiteral("PATNAME"),
               str(row, "LASTNAME") + sep + str(row, "FIRSTNAME") + QLatin1Char(' ') + str(row, "MIDDLENAME"));
    out.insert(str(row, "TRANSREASON").trimmed().isEmpty() ? QStringLiteral("TRANSNO") : QStringLiteral("TRANSYES"),
               kP);
    const QDateTime discharged = stamp(row, "DATETIMEDISCHARGED");
    const QDateTime admitted = stamp(row, "DATETIMEADMITTED");
    if (discharged.isValid())
        out.insert(QStringLiteral("DATE"), dateText(discharged));
    if (admitted.isValid())
        out.insert(QStringLiteral("ADMITTED"), dateText(admitted));
    out.insert(QStringLiteral("MEDABSDISCHARGE"),
               discharged.isValid() ? dateText(discharged) : QStringLiteral("STILL ADMITTED"));
    return out;
}

QString summaryState(const Dataset& brw_RFA, const QVariant& admissionId)
{
    if (!brw_RFA.isOpen())
        return QString();
    const int row = brw_RFA.findRow(QStringLiteral("HOSPITALRECORDID"), admissionId);
    if (row < 0)
        return QStringLiteral("E");
    return brw_RFA.valueAt(row, QStringLiteral("CF4POSTED")).toString() == QLatin1String("Y") ? QStringLiteral("Y")
                                                                                             : QStringLiteral("N");
}

QString timeText12(const QTime& t)
{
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
    if (!middle.isEmpty())
        out.insert(QStringLiteral("MI"), middle.left(1) + QLatin1Char('.'));
    out.insert(str(row, "TRANSREASON").trimmed().isEmpty() ? QStringLiteral("TRANSNO") : QStringLiteral("TRANSYES"),
               kP);
    const QString sex = str(row, "SEX");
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
    for (int i = 0; i < 9 && i < accreditation.size(); ++i)
        out.insert(QStringLiteral("ACC%1").arg(i + 1), QString(accreditation.at(i)));
    return out;
}

CalcRow qry_HospRecCalcFields(const CalcRow& row)
{
    CalcRow out;
    out.insert(QStringLiteral("ADDRESS"), addressOf(row));
    const QString sex = str(row, "SEX");
    if (sex == QLatin1String("MALE"))
        out.insert(QStringLiteral("GENDER"), QStringLiteral("M"));
    else if (sex == QLatin1String("FEMALE"))
        out.insert(QStringLiteral("GENDER"), QStringLiteral("F"));
    return out;
}

} // namespace qor::calc
