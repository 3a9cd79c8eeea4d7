/*
 * Computes the calculated columns of the document datasets. Each function takes one row's column
 * values as a CalcRow and returns a CalcRow holding only the calculated columns it could fill, so
 * it may return an empty one. The creator name is found in qry_User by looking up the user id. The
 * medical abstract's date comes from the row, or from a server-clock callback when the row has
 * none. The medicine row builds its quantity, cost and dosage texts with a locale the caller
 * passes in.
 */
#include "CalcFields.h"

#include "Dataset.h"

#include <QStringList>

namespace qor::calc {

namespace {

// A null reads as an empty text, so comparisons and concatenations never work on a null variant's
// conversion.
QString str(const CalcRow& row, const char* column)
{
    const QVariant v = row.value(QLatin1String(column));
    return v.isNull() ? QString() : v.toString();
}

// A null reads as 0.0, so a medicine row with no COST prints "0.00".
double number(const CalcRow& row, const char* column)
{
    const QVariant v = row.value(QLatin1String(column));
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

CalcRow qry_RFACalcFields(const CalcRow& row)
{
    CalcRow out;
    // Only an exact "Y" sets the mark; "y", a blank or a null leave OBGYN_NAY out of the result.
    if (str(row, "OBAPPLICABLE") == QLatin1String("Y"))
        out.insert(QStringLiteral("OBGYN_NAY"), QStringLiteral("P"));
    return out;
}

QString createdByName(const Dataset& qry_User, const QVariant& userId)
{
    // A closed user table or a null id gives an empty name, which the callers turn into an empty
    // result.
    if (!qry_User.isOpen() || userId.isNull())
        return QString();
    // A hash look-up rather than moving qry_User's cursor, so callers keep their position.
    const int row = qry_User.findRow(QStringLiteral("ID"), userId);
    return row < 0 ? QString() : qry_User.valueAt(row, QStringLiteral("NAME")).toString();
}

CalcRow qry_DisSumCalcFields(const CalcRow& row, const Dataset& qry_User)
{
    const QString name = createdByName(qry_User, row.value(QStringLiteral("CREATEDBYID")));
    // An unknown creator gives no CREATEDBYNAME at all rather than one set to an empty text.
    return name.isEmpty() ? CalcRow() : CalcRow{{QStringLiteral("CREATEDBYNAME"), name}};
}

CalcRow qry_PCRCalcFields(const CalcRow& row, const Dataset& qry_User)
{
    // The same as the discharge summary, except that this table keeps the creator's id in
    // CREATEDBY.
    const QString name = createdByName(qry_User, row.value(QStringLiteral("CREATEDBY")));
    return name.isEmpty() ? CalcRow() : CalcRow{{QStringLiteral("CREATEDBYNAME"), name}};
}

CalcRow qry_MedAbsCalcFields(const CalcRow& row, const std::function<QDateTime()>& serverNow)
{
    const QVariant created = row.value(QStringLiteral("CREATEDDATETIME"));
    // A row not yet saved has no CREATEDDATETIME, so its date falls back to the server's current
    // time; an invalid moment gives no DATE.
    const QDateTime moment = created.isNull() ? serverNow() : created.toDateTime();
    if (!moment.isValid())
        return {};
    return {{QStringLiteral("DATE"), moment.date()}};
}

CalcRow brw_DocOrderCalcFields(const CalcRow& row)
{
    const QVariant ordered = row.value(QStringLiteral("DATEORDERED"));
    // A null or unparseable order time leaves ORDEREDON unset; otherwise it gives month and day,
    // zero-padded, then the four-digit year, joined by "/".
    if (ordered.isNull() || !ordered.toDateTime().isValid())
        return {};
    return {{QStringLiteral("ORDEREDON"), ordered.toDateTime().date().toString(QStringLiteral("MM/dd/yyyy"))}};
}

QLocale workstationLocale()
{
    // Group separators are switched on, so in a locale that groups with commas an amount prints as
    // "1,234.50".
    QLocale locale = QLocale::system();
    // The C locale would drop the separators the medicine texts are meant to carry.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale;
}

CalcRow tb_DrugsCalcFields(const CalcRow& row, const QLocale& locale)
{
    // The quantity drops grouping, so 1200 prints "1200" and not "1,200".
    QLocale plain = locale;
    plain.setNumberOptions(plain.numberOptions() | QLocale::OmitGroupSeparator);
    // A quantity reads like a plain number: "120", "2.5".
    const QString qty = plain.toString(number(row, "QTY"), 'g', QLocale::FloatingPointShortest);
    const QString form = str(row, "FORMDESCRIPTION");
    const QString dqty = qty + QLatin1Char(' ') + form + QStringLiteral("(s)");

    // The total and the cost keep grouping and two decimals. For example, TOTAL 1234.5, COST
    // 10.29, QTY 120 and form "tablet" give "Php 1,234.50 (P10.29 X 120 TABLET(S))". Only the part
    // after "Php " is upper-cased.
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QString total = grouped.toString(number(row, "TOTAL"), 'f', 2).trimmed();
    const QString cost = grouped.toString(number(row, "COST"), 'f', 2).trimmed();
    const QString totalCost = QStringLiteral("Php ")
        + (total + QStringLiteral(" (P") + cost + QStringLiteral(" x ") + qty + QLatin1Char(' ') + form
           + QStringLiteral("(s))"))
              .toUpper();

    // A part left blank is left out, not printed as ", , IV".
    QStringList parts{dqty};
    for (const char* column : {"DOSAGE", "FREQ", "ROUTE"})
        if (const QString part = str(row, column).trimmed(); !part.isEmpty())
            parts << part;
    // For example, "2 tablet(s)", DOSAGE "500mg", a blank FREQ and ROUTE "oral" give "2 TABLET(S),
    // 500MG, ORAL".
    const QString dosageDesc = parts.join(QStringLiteral(", ")).toUpper();
    return {{QStringLiteral("DQTY"), dqty},
            {QStringLiteral("TOTALCOST"), totalCost},
            {QStringLiteral("DOSAGEDESC"), dosageDesc}};
}

CalcRow qry_UserCalcFields(const CalcRow& row)
{
    const QVariant pfid = row.value(QStringLiteral("PFID"));
    // True only for a non-null PFID of at least 1; a text PFID that is not a number converts to 0
    // and counts as not a doctor.
    return {{QStringLiteral("ISDOCTOR"), !pfid.isNull() && pfid.toLongLong() >= 1}};
}

} // namespace qor::calc
