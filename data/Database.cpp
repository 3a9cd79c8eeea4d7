#include "Database.h"

#include "DbError.h"
#include "Field.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLoggingCategory>
#include <QMutex>
#include <QFileInfo>
#include <QUrl>
#include <QSqlError>

#include <exception>

namespace qor {

Q_LOGGING_CATEGORY(lcSql, "qor.sql", QtWarningMsg)
Q_LOGGING_CATEGORY(lcSqlStatements, "qor.sql.statements", QtWarningMsg)

// Statements kept prepared, per connection; a few dozen texts cover what the program runs
// again and again, the rest (updates of whichever columns changed) come and go.
constexpr int kKeptStatements = 64;

struct Database::Kept {
    std::unique_ptr<QSqlQuery> query;
    quint64 used = 0;
    bool busy = false;
};

bool ConnectionSettings::operator==(const ConnectionSettings& o) const
{
    return engine == o.engine && server == o.server && database == o.database && user == o.user
        && password == o.password && odbcDriver == o.odbcDriver && applicationName == o.applicationName
        && workstation == o.workstation;
}

namespace {
// A value an ODBC connection string cannot carry: no quoting makes a control character safe
// for every driver.
void checkOdbcValue(const QString& v, const char* what)
{
    for (const QChar c : v)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            throw DbError(QStringLiteral("The %1 of the connection holds a control character, which an ODBC "
                                         "connection string cannot carry.").arg(QLatin1String(what)));
}

// ODBC: a value in braces, with "}" doubled, is taken whole: no ";" or "}" in it can end it
// and add an attribute of its own.
QString inBraces(const QString& v, const char* what)
{
    checkOdbcValue(v, what);
    return QLatin1Char('{') + QString(v).replace(QLatin1String("}"), QLatin1String("}}")) + QLatin1Char('}');
}

QString braced(const QString& v, const char* what)
{
    // Plain values stay plain (some drivers read braces in a few attributes only).
    if (v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('{')) || v.contains(QLatin1Char('}'))
        || v.contains(QLatin1Char('=')) || v.startsWith(QLatin1Char(' ')) || v.endsWith(QLatin1Char(' ')))
        return inBraces(v, what);
    checkOdbcValue(v, what);
    return v;
}

void splitHostPort(const QString& server, QChar sep, QString* host, QString* port)
{
    const int i = server.lastIndexOf(sep);
    if (i > 0) {
        *host = server.left(i).trimmed();
        *port = server.mid(i + 1).trimmed();
    } else {
        *host = server.trimmed();
        port->clear();
    }
}

// Every local date-time conversion makes glibc look at /etc/localtime again unless TZ names
// it; with thousands of timestamps per list search that costs more than the query.
void cacheLocalTimeZone()
{
#ifdef Q_OS_LINUX
    static const bool once = [] {
        if (qEnvironmentVariableIsEmpty("TZ") && QFile::exists(QStringLiteral("/etc/localtime")))
            qputenv("TZ", ":/etc/localtime");
        return true;
    }();
    Q_UNUSED(once);
#endif
}

} // namespace

QString errorText(const QSqlError& e)
{
    QString t = e.databaseText().trimmed();
    const QString d = e.driverText().trimmed();
    if (t.isEmpty())
        return d;
    if (!d.isEmpty() && !t.contains(d))
        t += QLatin1Char('\n') + d;
    return t;
}

QString odbcConnectionString(const ConnectionSettings& s)
{
    QStringList parts;
    QString driver = s.odbcDriver;
    if (driver.isEmpty())
        driver = s.engine == Engine::Postgres ? QStringLiteral("PostgreSQL Unicode")
#ifdef Q_OS_WIN
                                              : QStringLiteral("ODBC Driver 17 for SQL Server");
#else
                                              : QStringLiteral("FreeTDS");
#endif
    parts << QStringLiteral("DRIVER=") + inBraces(driver, "ODBC driver name");
    QString host, port;
    if (s.engine == Engine::Postgres) {
        splitHostPort(s.server, QLatin1Char(':'), &host, &port);
        parts << QStringLiteral("SERVER=") + braced(host, "server");
        if (!port.isEmpty())
            parts << QStringLiteral("PORT=") + braced(port, "port");
    } else if (driver.contains(QLatin1String("FreeTDS"), Qt::CaseInsensitive)) {
        splitHostPort(s.server, QLatin1Char(','), &host, &port);
        parts << QStringLiteral("SERVER=") + braced(host, "server");
        if (!port.isEmpty())
            parts << QStringLiteral("PORT=") + braced(port, "port");
        parts << QStringLiteral("TDS_Version=7.4") << QStringLiteral("ClientCharset=UTF-8");
    } else {
        parts << QStringLiteral("SERVER=") + braced(s.server, "server");
        parts << QStringLiteral("MARS_Connection=yes");
        parts << QStringLiteral("APP=") + braced(s.applicationName, "application name");
        if (!s.workstation.isEmpty())
            parts << QStringLiteral("WSID=") + braced(s.workstation, "workstation name");
    }
    parts << QStringLiteral("DATABASE=") + braced(s.database, "database name");
    if (!s.user.isEmpty())
        parts << QStringLiteral("UID=") + braced(s.user, "user name");
    if (!s.password.isEmpty())
        parts << QStringLiteral("PWD=") + braced(s.password, "password");
    return parts.join(QLatin1Char(';')) + QLatin1Char(';');
}

Database::Database(const QString& connectionName) : name_(connectionName) {}

Database::~Database()
{
    close();
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
}

void Database::open(const ConnectionSettings& s)
{
    cacheLocalTimeZone();
    close();
    settings_ = s;
    if (QSqlDatabase::contains(name_))
        QSqlDatabase::removeDatabase(name_);
    const bool odbc = s.engine == Engine::MsSql || !s.odbcDriver.isEmpty();
    dialect_ = Dialect(s.engine, odbc);
    QSqlDatabase db = QSqlDatabase::addDatabase(dialect_.qtDriver(), name_);
    if (!db.isValid())
        throw DbError(QStringLiteral("The database driver %1 is not available").arg(dialect_.qtDriver()));
    if (odbc) {
        db.setDatabaseName(odbcConnectionString(s));
    } else if (s.engine == Engine::Sqlite) {
        // SQLite makes a missing file into a new empty database; a typo in the settings must
        // fail instead. The check names the file; opening in "rw" mode closes the gap after it.
        const QFileInfo file(s.database);
        if (s.database.isEmpty() || !file.exists())
            throw DbError(QStringLiteral("The database file \"%1\" does not exist.").arg(s.database));
        if (!file.isFile())
            throw DbError(QStringLiteral("\"%1\" is not a database file.").arg(s.database));
        db.setDatabaseName(QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded)
                           + QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=5000"));
    } else {
        QString host, port;
        splitHostPort(s.server, QLatin1Char(':'), &host, &port);
        db.setHostName(host);
        if (!port.isEmpty())
            db.setPort(port.toInt());
        db.setDatabaseName(s.database);
        db.setUserName(s.user);
        db.setPassword(s.password);
        db.setConnectOptions(QStringLiteral("application_name=%1").arg(s.applicationName));
    }
    if (!db.open())
        throw DbError(errorText(db.lastError()));
    wanted_ = true;
    if (s.engine == Engine::Sqlite) {
        // Check the file really is a database before anyone relies on it.
        exec(QStringLiteral("SELECT COUNT(*) FROM sqlite_master"));
    }
}

void Database::close()
{
    wanted_ = false;
    dropKept();
    if (QSqlDatabase::contains(name_)) {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
}

namespace {

// The server frees a session's prepared statements when the session ends; a driver letting go
// of them after the connection was lost can only fail to send the release, and says so once
// per statement. That is no news: while the statements of a lost session (or one that just
// failed) are let go, those complaints are left out; every other message passes.
class QuietLostStatements {
public:
    QuietLostStatements()
    {
        const QMutexLocker lock(&mutex());
        if (depth()++ == 0)
            previous() = qInstallMessageHandler(&filter);
    }
    ~QuietLostStatements()
    {
        const QMutexLocker lock(&mutex());
        if (--depth() == 0)
            qInstallMessageHandler(previous());
    }
    QuietLostStatements(const QuietLostStatements&) = delete;
    QuietLostStatements& operator=(const QuietLostStatements&) = delete;

private:
    static QMutex& mutex()
    {
        static QMutex m;
        return m;
    }
    static int& depth()
    {
        static int d = 0;
        return d;
    }
    static QtMessageHandler& previous()
    {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (type == QtWarningMsg && message.startsWith(QLatin1String("Unable to free statement")))
            return;
        if (previous())
            previous()(type, context, message);
    }
};

} // namespace

bool Database::isOpen() const
{
    return QSqlDatabase::contains(name_) && QSqlDatabase::database(name_, false).isOpen();
}

QSqlDatabase Database::handle() const
{
    return QSqlDatabase::database(name_, false);
}

namespace {
QString lostText()
{
    return QStringLiteral("The connection to the database was lost.");
}
} // namespace

void Database::ensureOpen() const
{
    if (handle().isOpen())
        return;
    if (!wanted_)
        throw DbError(QStringLiteral("The database connection is not open"));
    // A transaction that has already written something is gone with its connection; what
    // follows must not run on a new one as if it were still part of it.
    if (!repeatable())
        throw DbError(lostText() + QStringLiteral(" Nothing of this change was saved."));
    reopen();
    if (inTransaction() && !handle().transaction())
        throw DbError(lostText() + u'\n' + errorText(handle().lastError()));
}

bool Database::connectionLost() const
{
    if (dialect_.engine() == Engine::Sqlite || !wanted_)
        return false;
    QSqlDatabase db = handle();
    if (!db.isOpen())
        return true;
    // Asked only after a statement failed, so it costs nothing while all is well.
    QSqlQuery probe(db);
    if (probe.exec(QStringLiteral("SELECT 1")))
        return false;
    // PostgreSQL refuses everything after an error in a transaction: the server is there.
    return probe.lastError().nativeErrorCode() != QLatin1String("25P02");
}

bool Database::reopenIfLost() const
{
    if (!connectionLost())
        return false;
    QSqlDatabase db = handle();
    reopen();
    if (inTransaction() && !db.transaction())
        throw DbError(lostText() + u'\n' + errorText(db.lastError()));
    return true;
}

void Database::reopen() const
{
    {
        const QuietLostStatements quiet;
        dropKept(); // prepared on the old connection
    }
    QSqlDatabase db = handle();
    db.close();
    if (!db.open())
        throw DbError(lostText() + QStringLiteral(" It could not be made again:\n") + errorText(db.lastError()));
    ++reconnections_;
    qCInfo(lcSql).noquote() << QStringLiteral("%1: connection made again").arg(name_);
}

namespace {
void readRows(QSqlQuery& q, const std::function<void(QSqlQuery&)>& read, std::exception_ptr* failure)
{
    if (!read)
        return;
    try {
        read(q);
    } catch (...) {
        *failure = std::current_exception();
    }
}
} // namespace

template <typename Attempt>
auto Database::once(Attempt attempt) const -> decltype(attempt())
{
    ensureOpen();
    const bool canRepeat = repeatable();
    try {
        return attempt();
    } catch (const DbError& e) {
        if (!canRepeat) {
            if (connectionLost())
                throw DbError(lostText() + QStringLiteral(" Nothing of this change was saved.\n") + e.message());
            throw;
        }
        if (!reopenIfLost())
            throw;
    }
    return attempt();
}

void Database::sent(const QString& sql, const QVariantMap& params, bool prepared, bool released) const
{
    if (inTransaction())
        ++transactionStatements_;
    // Only PostgreSQL's own driver prepares on the server (PREPARE, EXECUTE, DEALLOCATE);
    // ODBC drivers send the prepare with the first execution.
    const bool serverPrepares = dialect_.engine() == Engine::Postgres && !dialect_.viaOdbc();
    const bool server = dialect_.engine() != Engine::Sqlite;
    ++counts_.executed;
    if (server)
        ++counts_.roundTrips;
    if (prepared) {
        ++counts_.prepared;
        if (serverPrepares)
            ++counts_.roundTrips;
    }
    if (released) {
        ++counts_.released;
        if (serverPrepares)
            ++counts_.roundTrips;
    }
    qCDebug(lcSqlStatements).noquote() << (prepared ? "prepare+run:" : "run:") << sql.simplified();
    if (observer_)
        observer_(sql, params);
}

void Database::transactionSent(bool beginning) const
{
    if (dialect_.engine() == Engine::Sqlite)
        return;
    // PostgreSQL's own driver sends BEGIN as a statement; an ODBC driver begins by switching
    // off auto-commit, which travels with the next statement, and ends with a call of its own.
    if (beginning && dialect_.viaOdbc())
        return;
    ++counts_.roundTrips;
}

void Database::dropKept() const
{
    for (const auto& k : std::as_const(kept_))
        if (k->query)
            ++counts_.released;
    kept_.clear();
}

namespace {

// Adds the time of the outermost timed call to the connection's counts.
class Timed {
public:
    Timed(int& depth, qint64& total) : depth_(depth), total_(total)
    {
        if (depth_++ == 0)
            clock_.start();
    }
    ~Timed()
    {
        if (--depth_ == 0)
            total_ += clock_.nsecsElapsed();
    }

private:
    int& depth_;
    qint64& total_;
    QElapsedTimer clock_;
};

} // namespace

QSqlQuery Database::exec(const QString& sql, const QVariantMap& params) const
{
    const Timed timed(timing_, counts_.nanoseconds);
    return once([&] { return execOnce(sql, params); });
}

QSqlQuery Database::execOnce(const QString& sql, const QVariantMap& params) const
{
    QSqlQuery q(handle());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw DbError(errorText(q.lastError()));
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), dialect_.bindValue(it.value()));
    sent(sql, params, true, true); // released again when the caller lets go of the result
    if (!q.exec()) {
        const QString message = errorText(q.lastError());
        {
            const QuietLostStatements quiet; // released on a connection that may be gone
            q.clear();
        }
        throw DbError(message);
    }
    return q;
}

void Database::run(const QString& sql, const QVariantMap& params, const std::function<void(QSqlQuery&)>& read) const
{
    // Only a statement that failed is repeated; a failure of the caller while it reads the
    // rows is passed on as it is.
    std::exception_ptr readFailure;
    const Timed timed(timing_, counts_.nanoseconds);
    once([&] { runOnce(sql, params, read, &readFailure); });
    if (readFailure)
        std::rethrow_exception(readFailure);
}

void Database::runOnce(const QString& sql, const QVariantMap& params, const std::function<void(QSqlQuery&)>& read,
                       std::exception_ptr* readFailure) const
{
    QSqlDatabase db = handle();
    std::shared_ptr<Kept> kept = kept_.value(sql);
    if (kept && kept->busy) {
        // The same text again while its result is still being read: a statement of its own.
        QSqlQuery q = execOnce(sql, params);
        readRows(q, read, readFailure);
        return;
    }
    bool prepared = false;
    if (!kept) {
        if (kept_.size() >= kKeptStatements) {
            auto oldest = kept_.end();
            for (auto it = kept_.begin(); it != kept_.end(); ++it)
                if (!it.value()->busy && (oldest == kept_.end() || it.value()->used < oldest.value()->used))
                    oldest = it;
            if (oldest != kept_.end()) {
                ++counts_.released;
                if (dialect_.engine() == Engine::Postgres && !dialect_.viaOdbc())
                    ++counts_.roundTrips;
                kept_.erase(oldest);
            }
        }
        kept = std::make_shared<Kept>();
        kept->query = std::make_unique<QSqlQuery>(db);
        kept->query->setForwardOnly(true);
        if (!kept->query->prepare(sql))
            throw DbError(errorText(kept->query->lastError()));
        kept_.insert(sql, kept);
        prepared = true;
    }
    kept->used = ++useClock_;
    QSqlQuery& q = *kept->query;
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.bindValue(QLatin1Char(':') + it.key(), dialect_.bindValue(it.value()));
    sent(sql, params, prepared, false);
    struct Release {
        Kept& k;
        ~Release()
        {
            k.query->finish(); // lets go of the rows (and of SQLite's read lock) at once
            k.busy = false;
        }
    } release{*kept};
    kept->busy = true;
    if (!q.exec()) {
        const QString message = errorText(q.lastError());
        // Prepared against a table that has changed since: prepare it afresh next time.
        kept_.remove(sql);
        {
            const QuietLostStatements quiet; // released on a connection that may be gone
            kept->query->clear();
        }
        throw DbError(message);
    }
    readRows(q, read, readFailure);
}

StatementTally::StatementTally(const Database& db, QString action)
    : db_(db), action_(std::move(action)), start_(db.counts())
{
}

StatementCounts StatementTally::sinceStart() const
{
    const StatementCounts now = db_.counts();
    return {now.prepared - start_.prepared, now.executed - start_.executed, now.released - start_.released,
            now.roundTrips - start_.roundTrips, now.nanoseconds - start_.nanoseconds};
}

StatementTally::~StatementTally()
{
    const StatementCounts c = sinceStart();
    qCDebug(lcSql).noquote() << QStringLiteral("%1: %2 statements, %3 round trips, %4 ms")
                                    .arg(action_)
                                    .arg(c.executed)
                                    .arg(c.roundTrips)
                                    .arg(c.nanoseconds / 1e6, 0, 'f', 1);
}

QDateTime Database::serverNow() const
{
    QSqlQuery q = exec(dialect_.translate(QStringLiteral("SELECT CURRENT_TIMESTAMP AS NOW")));
    if (!q.next())
        throw DbError(QStringLiteral("The server did not report its time"));
    const FieldDef f = makeField(QStringLiteral("NOW"), FieldType::Timestamp);
    return coerceToFieldType(q.value(0), f).toDateTime();
}

void Database::onRollback(std::function<void()> undo)
{
    if (inTransaction() && undo)
        rollbackActions_.push_back(std::move(undo));
}

void Database::rolledBack()
{
    std::vector<std::function<void()>> actions;
    actions.swap(rollbackActions_);
    for (auto it = actions.rbegin(); it != actions.rend(); ++it) {
        try {
            (*it)();
        } catch (...) {
            // Undoing in memory must not stop the rest of the undo.
        }
    }
}

} // namespace qor
