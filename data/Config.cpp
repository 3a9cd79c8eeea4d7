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
    for (QString line : lines) {
        ++number;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString key = line.left(colon);
        // The key must stand at the first character, with no blanks before or inside it.
        if (key.contains(QLatin1Char(' ')) || key.contains(QLatin1Char('\t')))
            continue;
        QString value = line.mid(colon + 1, 100);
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
    if (bytes.size() > kMaxConfigBytes)
        throw DbError(QStringLiteral("%1 is too large for a settings file (more than %2 KB).")
                          .arg(path).arg(kMaxConfigBytes / 1024));
    return parseConfig(QString::fromLocal8Bit(bytes), path);
}

namespace {

// A port after the last separator must be a number a server can listen on.
void checkPort(const Config& config, QChar separator)
{
    const QString server = config.server();
    const int i = server.lastIndexOf(separator);
    if (i <= 0)
        return;
    const QString text = server.mid(i + 1).trimmed();
    bool ok = false;
    const int port = text.toInt(&ok);
    if (!ok || port < 1 || port > 65535)
        throw DbError(QStringLiteral("%1: the port \"%2\" in the server: line is not a number from 1 to 65535.")
                          .arg(config.where(QStringLiteral("server")), text));
}

} // namespace

ConnectionSettings connectionSettings(const Config& config)
{
    ConnectionSettings s;
    bool ok = true;
    const QString driver = QStringLiteral("driver");
    s.engine = engineFromName(config.value(driver), &ok);
    if (!ok)
        throw DbError(QStringLiteral("%1: unknown database driver \"%2\" (use mssql, sqlite or postgres).")
                          .arg(config.where(driver), config.value(driver)));
    // Without a database name the connection could only fail with the driver's own words.
    const QString db = QStringLiteral("db");
    if (!config.values.contains(db))
        throw DbError(QStringLiteral("%1 has no \"db:\" line naming the database.").arg(config.path));
    if (config.db().trimmed().isEmpty())
        throw DbError(QStringLiteral("%1: the db: line names no database.").arg(config.where(db)));
    if (s.engine == Engine::Postgres)
        checkPort(config, QLatin1Char(':'));
    else if (s.engine == Engine::MsSql)
        checkPort(config, QLatin1Char(','));
    s.server = config.server();
    s.database = config.db();
    s.user = config.values.contains(QStringLiteral("user")) ? config.value(QStringLiteral("user"))
                                                            : (s.engine == Engine::MsSql ? QStringLiteral("sa") : QString());
    s.password = config.value(QStringLiteral("password"));
    s.odbcDriver = config.value(QStringLiteral("odbcdriver"));
    return s;
}

void openConfigured(Database& db, const ConnectionSettings& settings, const Config& config)
{
    try {
        db.open(settings);
    } catch (const DbError& e) {
        throw DbError(QStringLiteral("%1\n(The database is named in %2.)").arg(e.message(), config.where(QStringLiteral("db"))));
    }
}

} // namespace qor
