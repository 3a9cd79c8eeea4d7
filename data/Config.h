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
    QString path = QStringLiteral("config.txt"); // as errors name it
    QMap<QString, QString> values; // key without colon -> value
    QMap<QString, int> lines;      // key without colon -> its line number (1-based)

    QString value(const QString& key) const { return values.value(key); }
    // "config.txt, line 3" for the line a key came from, or just the file's name.
    QString where(const QString& key) const;
    QString server() const { return value(QStringLiteral("server")); }
    QString db() const { return value(QStringLiteral("db")); }
};

// A settings file is a few lines; anything larger (or a device, a pipe, a folder) is refused
// before it is read.
inline constexpr qint64 kMaxConfigBytes = 16 * 1024;

Config parseConfig(const QString& text, const QString& path = QStringLiteral("config.txt"));
// found = false when the file does not exist; throws DbError naming the file when it cannot
// be a settings file.
Config readConfigFile(const QString& path);

// Settings for the data module's connection; the engine defaults to SQL Server. Throws
// DbError naming the file and line when the settings cannot work (no database, bad port).
ConnectionSettings connectionSettings(const Config& config);

// Opens one connection with settings read from config; a failure says which file they came from.
void openConfigured(Database& db, const ConnectionSettings& settings, const Config& config);

} // namespace qor
