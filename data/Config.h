#pragma once
#include "Database.h"

#include <QMap>
#include <QString>

namespace qor {

// config.txt and the installation settings share one syntax: "key:" at the very first
// character of a line, case-sensitive; the value is up to 100 characters after the first
// colon with leading blanks removed; the last line of a key wins.
struct Config {
    bool found = false;
    QMap<QString, QString> values; // key without colon -> value

    QString value(const QString& key) const { return values.value(key); }
    QString server() const { return value(QStringLiteral("server")); }
    QString db() const { return value(QStringLiteral("db")); }
};

Config parseConfig(const QString& text);
Config readConfigFile(const QString& path); // found = false when the file does not exist

// Settings for the data module's connection; the engine defaults to SQL Server.
ConnectionSettings connectionSettings(const Config& config);

} // namespace qor
