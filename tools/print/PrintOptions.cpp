/*
 * Turns the command line into PrintOptions for one of two forms, one document of one admission or
 * a date range of discharges, and throws UsageError with a readable reason for anything else.
 * parseOptions declares every option except help as taking a value and parses without letting Qt
 * exit. It then checks the required options, picks the form by which options are set, and refuses
 * the other form's options. dateOption checks each range date against the span the database can
 * hold, and usageText is the help that main prints on --help and after each usage error.
 */
#include "PrintOptions.h"

#include <QCommandLineParser>

namespace qor::print {

namespace {

// The dates the hospital's database can hold (SQL Server's datetime): every engine takes the
// same, so a date no server could compare is a usage error and never the server's own error.
const QDate kFirstDate(1753, 1, 1);
const QDate kLastDate(9999, 12, 31);

// Reads the named option as a date; the length check demands exactly ten characters, so only the
// full YYYY-MM-DD form passes, and an out-of-span date such as 1700-01-01 is refused here just
// like an unreadable one.
QDate dateOption(const QCommandLineParser& parser, const QString& name)
{
    const QString text = parser.value(name);
    const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid() || d < kFirstDate || d > kLastDate || text.size() != 10)
        throw UsageError{QStringLiteral("--%1 takes a date from %2 to %3 as YYYY-MM-DD, not \"%4\".")
                             .arg(name, kFirstDate.toString(Qt::ISODate), kLastDate.toString(Qt::ISODate), text)};
    return d;
}

} // namespace

QString usageText()
{
    return QStringLiteral(
        "Usage:\n"
        "  qor-print --config FILE --user NAME --admission ID --document DOC --out FILE.pdf\n"
        "  qor-print --config FILE --user NAME --discharged-from YYYY-MM-DD --discharged-to YYYY-MM-DD"
        " [--document DOC|all] --out-dir DIR\n"
        "\n"
        "DOC is one of cf4 (the default), discharge, abstract, pcr, ob, cf3, referral-form,\n"
        "referral-letter.\n"
        "Signs in as NAME, who must have the posting right, and writes the document of a stored\n"
        "admission as a PDF, or the document (or all of them) of every posted summary discharged\n"
        "in the date range, one file per document and admission named by hospital record number,\n"
        "patient name and document (the CF4 by number and name alone).\n"
        "The password is taken from the environment variable QOR_PASSWORD or asked for on the\n"
        "terminal; it is never given on the command line.\n"
        "\n"
        "Exit status: 0 done, 1 database or printing failure, 2 wrong usage, 3 wrong user name or\n"
        "password, 4 no posting right, 5 unknown admission, 6 output cannot be written.\n");
}

PrintOptions parseOptions(const QStringList& arguments)
{
    QCommandLineParser parser;
    // Lets a single dash start a long option too, so -config FILE is read as --config FILE.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QStringList valued = {QStringLiteral("config"),          QStringLiteral("user"),
                                QStringLiteral("admission"),       QStringLiteral("document"),
                                QStringLiteral("out"),             QStringLiteral("discharged-from"),
                                QStringLiteral("discharged-to"),   QStringLiteral("out-dir")};
    for (const QString& name : valued)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    // parse, unlike process, reports an unknown option or a missing value through errorText
    // instead of ending the program, so it becomes a UsageError like every other refusal.
    if (!parser.parse(arguments))
        throw UsageError{parser.errorText()};
    if (!parser.positionalArguments().isEmpty())
        throw UsageError{QStringLiteral("Unexpected argument \"%1\".").arg(parser.positionalArguments().first())};

    PrintOptions o;
    o.help = parser.isSet(QStringLiteral("help"));
    // Help is answered before the required options are checked, so --help alone succeeds.
    if (o.help)
        return o;
    o.config = parser.value(QStringLiteral("config"));
    o.user = parser.value(QStringLiteral("user"));
    if (o.config.isEmpty())
        throw UsageError{QStringLiteral("--config FILE is required.")};
    if (o.user.isEmpty())
        throw UsageError{QStringLiteral("--user NAME is required.")};
    if (parser.isSet(QStringLiteral("document")))
        o.document = parser.value(QStringLiteral("document"));

    const bool single = parser.isSet(QStringLiteral("admission"));
    const bool range = parser.isSet(QStringLiteral("discharged-from")) || parser.isSet(QStringLiteral("discharged-to"));
    // Both forms at once and neither form are refused alike; a single date option on its own
    // already counts as asking for a range.
    if (single == range)
        throw UsageError{QStringLiteral("Give either --admission ID or --discharged-from and --discharged-to.")};
    if (single) {
        bool ok = false;
        // ok stays false for text that is not a whole number; zero and negatives are refused too,
        // since run takes an admission of 0 or less to mean a range.
        o.admission = parser.value(QStringLiteral("admission")).toLongLong(&ok);
        if (!ok || o.admission <= 0)
            throw UsageError{QStringLiteral("--admission takes an admission number, not \"%1\".")
                                 .arg(parser.value(QStringLiteral("admission")))};
        o.out = parser.value(QStringLiteral("out"));
        if (o.out.isEmpty())
            throw UsageError{QStringLiteral("--out FILE.pdf is required with --admission.")};
        // Quietly writing elsewhere than the folder the user named would look like a lost export.
        if (parser.isSet(QStringLiteral("out-dir")))
            throw UsageError{QStringLiteral("--out-dir is for a date range; with --admission give --out FILE.pdf.")};
        return o;
    }
    // Either date alone selected the range form above, so the missing one is named here rather
    // than falling to the generic message.
    if (!parser.isSet(QStringLiteral("discharged-from")) || !parser.isSet(QStringLiteral("discharged-to")))
        throw UsageError{QStringLiteral("A range needs both --discharged-from and --discharged-to.")};
    o.dischargedFrom = dateOption(parser, QStringLiteral("discharged-from"));
    o.dischargedTo = dateOption(parser, QStringLiteral("discharged-to"));
    // Equal dates are allowed and select that one day.
    if (o.dischargedTo < o.dischargedFrom)
        throw UsageError{QStringLiteral("--discharged-to comes before --discharged-from.")};
    o.outDir = parser.value(QStringLiteral("out-dir"));
    if (o.outDir.isEmpty())
        throw UsageError{QStringLiteral("--out-dir DIR is required with a date range.")};
    if (parser.isSet(QStringLiteral("out")))
        throw UsageError{QStringLiteral("--out is for one admission; with a date range give --out-dir DIR.")};
    return o;
}

} // namespace qor::print
