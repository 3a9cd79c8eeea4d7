/*
 * Turns a plain "key: value" settings file into connection settings and opens the database with
 * them, so that each failure names the file and line to change. readConfigFile bounds and reads
 * the file, and parseConfig records every key's value and the line it came from.
 * connectionSettings checks the driver, database name, port and ODBC values, throwing DbError that
 * points at the line at fault. openConfigured opens the database and rewrites a connection error
 * into a sentence about its likely cause. The Config's lines map is what where() and namedIn()
 * turn into "path, line N" references.
 */
#include "Config.h"

#include "DbError.h"

#include <QFile>
#include <QFileInfo>

namespace qor {

Config parseConfig(const QString& text, const QString& path)
{
    Config c;
    c.found = true;
    c.path = path;
    const QStringList lines = text.split(QLatin1Char('\n'));
    int number = 0;
    // number counts every line, skipped ones too, so the recorded numbers match the file as an
    // editor shows it.
    for (QString line : lines) {
        ++number;
        // A file saved with CRLF endings keeps a '\r' after the split on '\n'; chopping it keeps
        // it out of the value.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int colon = line.indexOf(QLatin1Char(':'));
        // A line with no colon, or one that starts with it (an empty key), is ignored without an
        // error.
        if (colon <= 0)
            continue;
        const QString key = line.left(colon);
        // The key must stand at the first character, with no blanks before or inside it.
        if (key.contains(QLatin1Char(' ')) || key.contains(QLatin1Char('\t')))
            continue;
        // At most 100 characters after the colon are kept; a longer value is cut there.
        QString value = line.mid(colon + 1, 100);
        // Only leading spaces are stripped, not tabs or trailing blanks: "db:   his.sqlite" gives
        // "his.sqlite".
        int lead = 0;
        while (lead < value.size() && value.at(lead) == QLatin1Char(' '))
            ++lead;
        c.values.insert(key, value.mid(lead));
        c.lines.insert(key, number);
    }
    return c;
}

QString Config::where(const QString& key) const
{
    const int line = lines.value(key);
    return line > 0 ? QStringLiteral("%1, line %2").arg(path).arg(line) : path;
}

Config readConfigFile(const QString& path)
{
    const QFileInfo info(path);
    // A missing file is not an error here; the caller gets a default-constructed Config.
    if (!info.exists())
        return {};
    if (!info.isFile())
        throw DbError(QStringLiteral("%1 is not a settings file (it is not a regular file).").arg(path));
    if (info.size() > kMaxConfigBytes)
        throw DbError(QStringLiteral("%1 is too large for a settings file (more than %2 KB).")
                          .arg(path).arg(kMaxConfigBytes / 1024));
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    // the size can change between the look and the read
    const QByteArray bytes = f.read(kMaxConfigBytes + 1);
    // Reading exactly one byte more than the limit is how a file that grew after the size check is
    // still caught.
    if (bytes.size() > kMaxConfigBytes)
        throw DbError(QStringLiteral("%1 is too large for a settings file (more than %2 KB).")
                          .arg(path).arg(kMaxConfigBytes / 1024));
    // The bytes are decoded with the local 8-bit encoding before parsing.
    return parseConfig(QString::fromLocal8Bit(bytes), path);
}

namespace {

// A port after the last separator must be a number a server can listen on.
void checkPort(const Config& config, QChar separator)
{
    const QString server = config.server();
    const int i = server.lastIndexOf(separator);
    // No separator, or one at the very start, leaves nothing to check: "dbhost" passes untouched.
    if (i <= 0)
        return;
    const QString text = server.mid(i + 1).trimmed();
    bool ok = false;
    // "dbhost:5432" gives 5432 and passes; "dbhost:" leaves an empty text, which toInt rejects,
    // and "dbhost:70000" fails the range.
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw DbError(QStringLiteral("%1: the port \"%2\" in the server: line is not a number from 1 to 65535.")
                          .arg(config.where(QStringLiteral("server")), text));
}

// Values that go into an ODBC connection string; a control character has no safe spelling
// there. The value itself is not repeated: it may be the password.
void checkOdbcValues(const Config& config)
{
    // Every character below 0x20, tab included, and DEL (0x7f) is rejected in each of these five
    // keys.
    for (const char* key : {"server", "db", "user", "password", "odbcdriver"}) {
        const QString k = QLatin1String(key);
        for (const QChar c : config.value(k))
            if (c.unicode() < 0x20 || c.unicode() == 0x7f)
                throw DbError(QStringLiteral("%1: the %2: line holds a control character, which a database "
                                             "connection cannot take.").arg(config.where(k), k));
    }
}

enum class ConnectFault { Driver, Server, Login, Database, Other };

// What a failed connection says about its cause, in the words the drivers use (libpq, the
// PostgreSQL and SQL Server ODBC drivers, FreeTDS).
ConnectFault faultOf(const QString& message)
{
    // Matching ignores case, so "LOGIN FAILED" and "Login failed" classify alike.
    const auto says = [&](const char* words) { return message.contains(QLatin1String(words), Qt::CaseInsensitive); };
    // The checks run in this order and the first match wins: a message naming both a missing
    // database and a refused connection counts as Database.
    if (says("Can't open lib") || says("Data source name not found"))
        return ConnectFault::Driver;
    // Requiring `database "` together with "does not exist" keeps a missing role, worded the same
    // way, out of this branch and in Login below.
    if ((says("database \"") && says("does not exist")) || says("Cannot open database")
        || says("unknown database"))
        return ConnectFault::Database;
    if (says("password authentication failed") || says("authentication failed") || says("Login failed")
        || (says("role \"") && says("does not exist")) || says("no password supplied") || says("pg_hba.conf"))
        return ConnectFault::Login;
    if (says("could not connect") || says("Connection refused") || says("could not translate host name")
        || says("Unable to connect to data source") || says("No route to host") || says("timeout expired") || says("timed out")
        || says("Is the server running") || says("Network is unreachable") || says("server closed the connection")
        || says("network-related") || says("Adaptive Server is unavailable") || says("Name or service not known"))
        return ConnectFault::Server;
    // Anything unrecognised stays Other, and openConfigured then rethrows the driver's message
    // unchanged.
    return ConnectFault::Other;
}

// "(The server is named in config.txt, line 1.)": the lines that set what failed.
QString namedIn(const Config& config, const QString& what, const QStringList& keys)
{
    QStringList lines;
    for (const QString& key : keys)
        if (config.lines.contains(key))
            lines << QString::number(config.lines.value(key));
    // With none of the keys in the file no note is added at all, rather than one that names no
    // line.
    if (lines.isEmpty())
        return {};
    return QStringLiteral("\n(%1 in %2, line %3.)").arg(what, config.path, lines.join(QStringLiteral(" and line ")));
}

} // namespace

ConnectionSettings connectionSettings(const Config& config)
{
    ConnectionSettings s;
    bool ok = true;
    const QString driver = QStringLiteral("driver");
    // engineFromName reports an unrecognised name through ok, which becomes an error naming the
    // driver: line.
    s.engine = engineFromName(config.value(driver), &ok);
    if (!ok)
        throw DbError(QStringLiteral("%1: unknown database driver \"%2\" (use mssql, sqlite or postgres).")
                          .arg(config.where(driver), config.value(driver)));
    // Without a database name the connection could only fail with the driver's own words.
    const QString db = QStringLiteral("db");
    // An absent db: line and a blank one get different messages, since only the blank one has a
    // line to point at.
    if (!config.values.contains(db))
        throw DbError(QStringLiteral("%1 has no \"db:\" line naming the database.").arg(config.path));
    if (config.db().trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: the db: line names no database.").arg(config.where(db)));
    // PostgreSQL takes the port after ':' and SQL Server after ','; a SQLite server line is not
    // checked.
    if (s.engine == Engine::Postgres)
        checkPort(config, QLatin1Char(':'));
    else if (s.engine == Engine::MsSql)
        checkPort(config, QLatin1Char(','));
    s.server = config.server();
    s.database = config.db();
    // A present but empty user: line stays empty; only an absent one falls back, to "sa" for SQL
    // Server and to empty for the other engines.
    s.user = config.values.contains(QStringLiteral("user")) ? config.value(QStringLiteral("user"))
                                                            : (s.engine == Engine::MsSql ? QStringLiteral("sa") : QString());
    s.password = config.value(QStringLiteral("password"));
    s.odbcDriver = config.value(QStringLiteral("odbcdriver"));
    // Control characters are checked for SQL Server always, and for the other engines only when an
    // odbcdriver: line is set.
    if (s.engine == Engine::MsSql || !s.odbcDriver.isEmpty())
        checkOdbcValues(config);
    return s;
}

void openConfigured(Database& db, const ConnectionSettings& settings, const Config& config)
{
    try {
        db.open(settings);
    } catch (const DbError& e) {
        // An embedded file that cannot be opened: the db: line names it.
        if (settings.engine == Engine::Sqlite)
            throw DbError(QStringLiteral("%1\n(The database is named in %2.)").arg(e.message(), config.where(QStringLiteral("db"))));
        // Each recognised fault throws a new DbError that keeps the driver's message and adds
        // where the relevant setting sits; the Driver and Login notes are empty when those lines
        // are absent, while Database always names the db: line.
        switch (faultOf(e.message())) {
        case ConnectFault::Driver:
            throw DbError(QStringLiteral("The ODBC driver could not be loaded.\n") + e.message()
                          + namedIn(config, QStringLiteral("The ODBC driver is named"), {QStringLiteral("odbcdriver")}));
        case ConnectFault::Database:
            throw DbError(QStringLiteral("The database does not exist on the server.\n%1\n(The database is named in %2.)")
                              .arg(e.message(), config.where(QStringLiteral("db"))));
        case ConnectFault::Login:
            throw DbError(QStringLiteral("The database server refused the sign-in.\n") + e.message()
                          + namedIn(config, QStringLiteral("The user name and password are set"),
                                    {QStringLiteral("user"), QStringLiteral("password")}));
        case ConnectFault::Server:
            throw DbError(QStringLiteral("The database server could not be reached.\n") + e.message()
                          + namedIn(config, QStringLiteral("The server is named"), {QStringLiteral("server")}));
        case ConnectFault::Other:
            break;
        }
        // Other falls out of the switch and rethrows the original DbError unchanged.
        throw;
    }
}

} // namespace qor
