#include "Config.h"

#include "DbError.h"

#include <QFile>

namespace qor {

Config parseConfig(const QString& text)
{
    Config c;
    c.found = true;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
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
    }
    return c;
}

Config readConfigFile(const QString& path)
{
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
    return parseConfig(QString::fromLocal8Bit(f.readAll()));
}

ConnectionSettings connectionSettings(const Config& config)
{
    ConnectionSettings s;
    bool ok = true;
    s.engine = engineFromName(config.value(QStringLiteral("driver")), &ok);
    if (!ok)
        throw DbError(QStringLiteral("Unknown database driver \"%1\" in the settings (use mssql, sqlite or postgres)")
                          .arg(config.value(QStringLiteral("driver"))));
    s.server = config.server();
    s.database = config.db();
    s.user = config.values.contains(QStringLiteral("user")) ? config.value(QStringLiteral("user"))
                                                            : (s.engine == Engine::MsSql ? QStringLiteral("sa") : QString());
    s.password = config.value(QStringLiteral("password"));
    s.odbcDriver = config.value(QStringLiteral("odbcdriver"));
    return s;
}

} // namespace qor
