#include "DbError.h"
#include "HisDb.h"
#include "SqlRunner.h"
#include "TerminalPrompt.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <QSqlError>
#include <QUuid>

namespace qor::hisdb {

namespace {

// Opens the connection, or drops it again and reports the driver's message.
QSqlDatabase openedOrThrown(QSqlDatabase db, const QString& connectionName)
{
    if (!db.open()) {
        const QString message = db.lastError().text();
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(connectionName);
        throw DbError(message);
    }
    return db;
}


struct ConnInfo {
    QString host, port, user, password, dbname;
    QStringList options; // anything else, handed on to libpq
};

// libpq's URI form: postgresql://user:password@host:port/dbname?key=value&...
ConnInfo parseConnUri(const QString& text)
{
    const QUrl url(text, QUrl::StrictMode);
    // Never the text itself: it may hold a password.
    if (!url.isValid() || (url.host().isEmpty() && url.path().isEmpty()))
        throw DbError(QStringLiteral("Bad connection URI: expected postgresql://user@host:port/dbname"));
    ConnInfo ci;
    ci.host = url.host();
    if (url.port() > 0)
        ci.port = QString::number(url.port());
    ci.user = url.userName(QUrl::FullyDecoded);
    ci.password = url.password(QUrl::FullyDecoded);
    ci.dbname = url.path(QUrl::FullyDecoded).mid(1);
    for (const auto& [key, value] : QUrlQuery(url).queryItems(QUrl::FullyDecoded)) {
        if (key == QLatin1String("password")) ci.password = value;
        else if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) ci.host = value;
        else if (key == QLatin1String("port")) ci.port = value;
        else if (key == QLatin1String("user")) ci.user = value;
        else if (key == QLatin1String("dbname")) ci.dbname = value;
        else ci.options << key + QLatin1Char('=') + value;
    }
    return ci;
}

// libpq's key=value form; values may be single-quoted with \' and \\ escapes.
ConnInfo parseConnInfo(const QString& text)
{
    if (text.startsWith(QLatin1String("postgresql://")) || text.startsWith(QLatin1String("postgres://")))
        return parseConnUri(text);
    ConnInfo ci;
    int i = 0;
    const int n = text.size();
    while (i < n) {
        while (i < n && text[i].isSpace()) ++i;
        if (i >= n) break;
        const int eq = text.indexOf(QLatin1Char('='), i);
        // The rest of the text is not repeated: it may hold a password.
        if (eq < 0)
            throw DbError(QStringLiteral("Bad connection info: expected key=value pairs, as in "
                                         "\"host=127.0.0.1 user=qor dbname=qor_demo\""));
        const QString key = text.mid(i, eq - i).trimmed();
        i = eq + 1;
        while (i < n && text[i].isSpace()) ++i;
        QString value;
        if (i < n && text[i] == QLatin1Char('\'')) {
            for (++i; i < n && text[i] != QLatin1Char('\''); ++i) {
                if (text[i] == QLatin1Char('\\') && i + 1 < n) ++i;
                value += text[i];
            }
            ++i;
        } else {
            while (i < n && !text[i].isSpace()) value += text[i++];
        }
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr")) ci.host = value;
        else if (key == QLatin1String("port")) ci.port = value;
        else if (key == QLatin1String("user")) ci.user = value;
        else if (key == QLatin1String("password")) ci.password = value;
        else if (key == QLatin1String("dbname")) ci.dbname = value;
        else ci.options << key + QLatin1Char('=') + value;
    }
    return ci;
}

QSqlDatabase connectOnce(const ConnInfo& ci, const QString& dbname, const QString& connectionName)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    db.setHostName(ci.host);
    if (!ci.port.isEmpty()) db.setPort(ci.port.toInt());
    db.setUserName(ci.user);
    db.setPassword(ci.password);
    db.setDatabaseName(dbname);
    db.setConnectOptions(ci.options.join(QLatin1Char(';')));
    return openedOrThrown(db, connectionName);
}

// The password the server asks for is asked for once and kept for the next connection.
QString promptedPassword;

QSqlDatabase connect(ConnInfo ci, const QString& dbname, const QString& connectionName)
{
    if (ci.password.isEmpty())
        ci.password = promptedPassword;
    try {
        return connectOnce(ci, dbname, connectionName);
    } catch (const DbError& e) {
        if (!ci.password.isEmpty() || !e.message().contains(QLatin1String("no password supplied")))
            throw;
        const std::optional<QString> typed = terminal::askHidden(QStringLiteral("Password for %1: ").arg(ci.user));
        if (!typed)
            throw;
        promptedPassword = *typed;
        ci.password = *typed;
        return connectOnce(ci, dbname, connectionName);
    }
}

// A database name cannot be a bound value; only plain identifiers are accepted.
QString checkedDatabaseName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    if (!plain.match(name).hasMatch())
        throw DbError(QStringLiteral("Database name must be letters, digits and _: \"%1\"").arg(name));
    return name;
}

// Runs work on a short-lived connection to the server's maintenance database.
template <typename Work>
void onMaintenanceDb(const ConnInfo& ci, Work work)
{
    const QString name = QStringLiteral("hisdb-admin-") + QUuid::createUuid().toString(QUuid::Id128);
    {
        QSqlDatabase admin = connect(ci, QStringLiteral("postgres"), name);
        try {
            work(admin);
        } catch (...) {
            admin.close();
            admin = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

QSqlDatabase openSqlite(const QString& file, const QString& connectionName, bool createIfMissing)
{
    const QFileInfo info(file);
    if (!createIfMissing && !info.isFile())
        throw DbError(info.exists() ? QStringLiteral("\"%1\" is not a database file.").arg(file)
                                    : QStringLiteral("The database file \"%1\" does not exist.").arg(file));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
    if (createIfMissing) {
        db.setDatabaseName(file);
    } else {
        // "rw" mode: a file removed after the check is an error too, not a new database
        db.setDatabaseName(QUrl::fromLocalFile(info.absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    }
    return openedOrThrown(db, connectionName);
}

bool holdsAdmissions(QSqlDatabase& db)
{
    SqlRunner sql(db);
    return sql.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM HIS_HOSPITALRECORD LIMIT 1) AS ANY_ROW")).toInt() > 0;
}

QSqlDatabase openPostgres(const QString& conninfo, const QString& connectionName,
                          bool createIfMissing)
{
    const ConnInfo ci = parseConnInfo(conninfo);
    const QString dbname = ci.dbname.isEmpty() ? ci.user : ci.dbname;
    if (createIfMissing) {
        const QString checked = checkedDatabaseName(dbname);
        onMaintenanceDb(ci, [&](QSqlDatabase& admin) {
            SqlRunner sql(admin);
            if (sql.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :name"),
                           {{QStringLiteral(":name"), checked}}).toInt() == 0)
                sql.exec(QStringLiteral("CREATE DATABASE \"%1\" ENCODING 'UTF8'").arg(checked));
        });
    }
    return connect(ci, dbname, connectionName);
}

bool hasPassword(const QString& conninfo)
{
    return conninfo.contains(QLatin1String("password"), Qt::CaseInsensitive)
        || !parseConnInfo(conninfo).password.isEmpty();
}

void dropPostgresDatabase(const QString& conninfo)
{
    const ConnInfo ci = parseConnInfo(conninfo);
    const QString checked = checkedDatabaseName(ci.dbname);
    onMaintenanceDb(ci, [&](QSqlDatabase& admin) {
        SqlRunner sql(admin);
        if (sql.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = :name"),
                       {{QStringLiteral(":name"), checked}}).toInt() > 0)
            sql.exec(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(checked));
    });
}

} // namespace qor::hisdb
