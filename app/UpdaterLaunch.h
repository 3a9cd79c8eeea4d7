#pragma once
#include <QString>
#include <QStringList>

// Starting the separate updater program beside the client's executable.
namespace qor::app {

// QOR-updater here, Updater.exe on Windows, in the folder of the running executable.
QString updaterPath();

// The updater's arguments: the product "2" and this process, the one copy it waits for.
QStringList updaterArguments(qint64 clientProcessId);

struct UpdaterLaunch {
    bool started = false;
    QString error; // why not, for the user
};

// Starts the updater detached, in the current folder (where config.txt is), for this process.
UpdaterLaunch launchUpdater();

} // namespace qor::app
