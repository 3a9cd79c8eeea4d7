/*
 * Command-line front end. It parses one command (create, ddl or synthetic) with its options and
 * checks that they fit together. It then opens the SQLite file or PostgreSQL connection under the
 * fixed connection name "hisdb", calls the matching HisDb routine, and closes and removes the
 * connection afterwards. ddl only prints schema text. Misuse prints the usage text and exits with
 * 2; an Error thrown by any routine prints its message and exits with 1.
 */
#include "DbError.h"
#include "HisDb.h"
#include "OutputFile.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>

using namespace qor;

namespace {

const char* kUsage =
    "Usage:\n"
    "  hisdb create --sqlite FILE [--demo] [--today YYYY-MM-DD]\n"
    "  hisdb create --postgres CONNINFO [--demo] [--today YYYY-MM-DD]\n"
    "  hisdb ddl --mssql | --sqlite | --postgres\n"
    "  hisdb synthetic --sqlite FILE --admissions N [--today YYYY-MM-DD]\n"
    "  hisdb synthetic --postgres CONNINFO --admissions N [--today YYYY-MM-DD]\n"
    "  hisdb synthetic --sqlite FILE | --postgres CONNINFO --pharmacy-admission\n"
    "  hisdb synthetic --sqlite FILE | --postgres CONNINFO --icd-list\n"
    "synthetic adds to an existing database made by create; to one that already holds\n"
    "admissions (the demo, an earlier run) only with --append.\n"
    "CONNINFO is libpq's form, e.g. \"host=127.0.0.1 port=55432 user=qor dbname=qor_demo\";\n"
    "create makes the PostgreSQL database when it does not exist yet.\n"
    "CONNINFO never holds the password: it comes from PGPASSWORD or ~/.pgpass, or is asked for.\n";

// Returns 2, the exit code for misuse, so callers can write return usage(...). With no problem
// text, only the usage is printed.
int usage(const QString& problem = {})
{
    if (!problem.isEmpty())
        std::fprintf(stderr, "hisdb: %s\n", qPrintable(problem));
    std::fputs(kUsage, stderr);
    return 2;
}

// Where the data goes: a file path for SQLite or a libpq connection string for PostgreSQL.
struct Target {
    Engine engine = Engine::Sqlite;
    QString where;
};

int run(const QCommandLineParser& args)
{
    const QStringList positional = args.positionalArguments();
    if (positional.size() != 1)
        return usage(positional.isEmpty() ? QString() : QStringLiteral("one command expected"));
    const QString command = positional.first();

    if (command == QLatin1String("ddl")) {
        // Counting the engine flags refuses none and two or more alike.
        const int chosen = int(args.isSet("mssql")) + int(args.isSet("sqlite")) + int(args.isSet("postgres"));
        if (chosen != 1)
            return usage(QStringLiteral("ddl needs exactly one of --mssql, --sqlite, --postgres"));
        const Engine engine = args.isSet("mssql") ? Engine::MsSql
            : args.isSet("sqlite")                ? Engine::Sqlite
                                                  : Engine::Postgres;
        QTextStream(stdout) << hisdb::ddl(engine);
        return 0;
    }
    if (command != QLatin1String("create") && command != QLatin1String("synthetic"))
        return usage(QStringLiteral("unknown command \"%1\"").arg(command));

    // Equal values mean both flags or neither were given, and both cases are refused.
    if (args.isSet("sqlite") == args.isSet("postgres"))
        return usage(QStringLiteral("%1 needs exactly one of --sqlite FILE, --postgres CONNINFO").arg(command));
    if (args.isSet("postgres") && hisdb::hasPassword(args.value("postgres")))
        return usage(QStringLiteral("no password in CONNINFO, where other users can see it: set PGPASSWORD, "
                                    "use ~/.pgpass or answer the prompt"));
    const Target target = args.isSet("sqlite") ? Target{Engine::Sqlite, args.value("sqlite")}
                                               : Target{Engine::Postgres, args.value("postgres")};
    QDate today = QDate::currentDate();
    if (args.isSet("today")) {
        today = QDate::fromString(args.value("today"), Qt::ISODate);
        if (!today.isValid())
            return usage(QStringLiteral("--today wants a date as YYYY-MM-DD"));
    }
    int admissions = 0;
    // With --admissions as well, --icd-list still adds the volume first and then the ICD list;
    // without it, no count is needed.
    const bool icdOnly = command == QLatin1String("synthetic") && args.isSet("icd-list") && !args.isSet("admissions");
    if (command == QLatin1String("synthetic") && (args.isSet("pharmacy-admission") || icdOnly)) {
        // one heavily supplied admission, or the ICD list, instead of volume
    } else if (command == QLatin1String("synthetic")) {
        bool ok = false;
        // An absent or non-numeric value makes toInt fail, so ok also catches a missing
        // --admissions.
        admissions = args.value("admissions").toInt(&ok);
        if (!ok || admissions < 1)
            return usage(QStringLiteral("synthetic needs --admissions N with N of 1 or more"));
    } else if (target.engine == Engine::Sqlite && QFile::exists(target.where)) {
        // a second schema on top of the first would only fail halfway
        return usage(QStringLiteral("%1 already exists").arg(target.where));
    }

    const QString connection = QStringLiteral("hisdb");
    // Only an SQLite create goes through a staged file; a PostgreSQL create and every synthetic
    // run work on the target in place.
    if (command == QLatin1String("create") && target.engine == Engine::Sqlite) {
        // Built beside its final name and put there only when complete: an interrupted create
        // leaves no file that a second create would refuse or a program would take for a
        // database. Patient data: readable by its owner only.
        OutputFile staged(target.where, FileAccess::OwnerOnly);
        {
            QSqlDatabase db = hisdb::openSqlite(staged.stagingPath(), connection, true);
            try {
                hisdb::createDatabase(db, target.engine, args.isSet("demo"), today);
            } catch (...) {
                // The handle is closed and emptied before the rethrow so that removeDatabase finds
                // no open copy of the connection; staged.commit is never reached.
                db.close();
                db = QSqlDatabase();
                QSqlDatabase::removeDatabase(connection);
                throw;
            }
            db.close();
        }
        // removeDatabase runs after the block has destroyed the last QSqlDatabase copy, and before
        // commit moves the file into place.
        QSqlDatabase::removeDatabase(connection);
        staged.commit();
        return 0;
    }
    {
        const bool create = command == QLatin1String("create");
        QSqlDatabase db = target.engine == Engine::Sqlite
            ? hisdb::openSqlite(target.where, connection, create)
            : hisdb::openPostgres(target.where, connection, create);
        // A create skips this check because its database is new; a synthetic run adds to existing
        // admissions only with --append.
        if (!create && !args.isSet("append") && hisdb::holdsAdmissions(db)) {
            db.close();
            // Emptying db drops this copy of the connection so that removeDatabase can release it.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(connection);
            const QString what = target.engine == Engine::Sqlite ? target.where : QStringLiteral("The database");
            return usage(QStringLiteral("%1 already holds admissions; add --append to add to them").arg(what));
        }
        if (create) {
            hisdb::createDatabase(db, target.engine, args.isSet("demo"), today);
        } else if (args.isSet("pharmacy-admission")) {
            // PharmacyLoad{} takes the struct's default sizes.
            const qint64 id = hisdb::addPharmacyLoad(db, target.engine, hisdb::PharmacyLoad{}, today);
            QTextStream(stdout) << "admission " << id << "\n";
        } else if (admissions > 0) {
            hisdb::addSynthetic(db, target.engine, admissions, today);
        }
        // The ICD list comes after any other synthetic work and runs in a transaction of its own.
        if (command == QLatin1String("synthetic") && args.isSet("icd-list")) {
            const int added = hisdb::addIcdList(db, target.engine);
            QTextStream(stdout) << "ICD codes added: " << added << "\n";
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("hisdb"));
    QCommandLineParser args;
    args.addHelpOption();
    args.addPositionalArgument(QStringLiteral("command"), QStringLiteral("create, ddl or synthetic"));
    args.addOptions({
        {QStringLiteral("sqlite"), QStringLiteral("SQLite database file (ddl: print SQLite DDL)."), QStringLiteral("FILE")},
        {QStringLiteral("postgres"), QStringLiteral("PostgreSQL connection info (ddl: print PostgreSQL DDL)."), QStringLiteral("CONNINFO")},
        {QStringLiteral("mssql"), QStringLiteral("Print SQL Server DDL.")},
        {QStringLiteral("demo"), QStringLiteral("Seed the demo hospital after creating the schema.")},
        {QStringLiteral("admissions"), QStringLiteral("Number of synthetic admissions."), QStringLiteral("N")},
        {QStringLiteral("today"), QStringLiteral("The day the data is dated from (default: today)."), QStringLiteral("YYYY-MM-DD")},
        {QStringLiteral("pharmacy-admission"),
         QStringLiteral("Add one admission with 5,000 pharmacy sale lines and 500 return lines over 300 items.")},
        {QStringLiteral("append"), QStringLiteral("synthetic: add to a database that already holds admissions.")},
        {QStringLiteral("icd-list"), QStringLiteral("Fill the ICD-10 code list up to its full size, 15,000 codes.")},
    });
    // ddl takes --sqlite/--postgres without a value; give them one so the parser accepts that
    QStringList argv_ = app.arguments();
    // Example: "hisdb ddl --sqlite" becomes "hisdb ddl --sqlite -", so an option declared with a
    // value gets one, and ddl never reads it. This applies only when ddl is the first argument.
    if (argv_.value(1) == QLatin1String("ddl"))
        for (int i = 1; i < argv_.size(); ++i)
            if (argv_[i] == QLatin1String("--sqlite") || argv_[i] == QLatin1String("--postgres"))
                argv_.insert(++i, QStringLiteral("-"));
    if (!args.parse(argv_))
        return usage(args.errorText());
    // --help prints this tool's usage text and exits with 2, instead of Qt's generated help.
    if (args.isSet(QStringLiteral("help")))
        return usage();
    try {
        return run(args);
    } catch (const Error& e) { // the database's or the file's
        std::fprintf(stderr, "hisdb: %s\n", qPrintable(e.message()));
        return 1;
    }
}
