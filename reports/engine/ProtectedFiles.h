#pragma once
#include "Database.h"

#include <QString>
#include <QStringList>

namespace qor::report {

// Files an export must never write over: the settings, the database, the form templates and
// whatever the process holds open. Files are compared by identity (device and inode where the
// system has them), so another spelling of the path, a symbolic link or a hard link is caught
// as well; folders by their canonical path.
class ProtectedFiles {
public:
    // The settings file, on SQLite the database the settings name, and everything under the
    // folders that hold the form templates.
    static ProtectedFiles ofSettings(const QString& configPath, const ConnectionSettings& settings,
                                     const QStringList& formFolders);

    // A file named by the settings, with what it is ("the settings file", "the database").
    void add(const QString& path, const QString& what);
    // The SQLite database with its journal and write-ahead files beside it.
    void addSqliteDatabase(const QString& path);
    // Everything under a folder, the folder itself included.
    void addFolder(const QString& path, const QString& what);

    // What the output path is, when it is one of the protected files or a file this process
    // has open; empty when it may be written.
    QString clash(const QString& output) const;
    // Throws OutputError naming what the output is, when it may not be written.
    void check(const QString& output) const;

private:
    struct Named {
        QString path;
        QString what;
    };
    QList<Named> named_;
    QList<Named> folders_;
};

} // namespace qor::report
