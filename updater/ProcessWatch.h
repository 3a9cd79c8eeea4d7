#pragma once
#include <QList>
#include <QString>

// The processes the updater waits for, found by their id or by the folder their program
// was started from, never by a program name.
namespace qor::update {

bool processRunning(qint64 pid);

// Waits up to timeoutMs for the process to end; true when it has.
bool waitForProcessEnd(qint64 pid, int timeoutMs);

// Processes other than this one whose executable lies inside folder.
QList<qint64> processesRunningFrom(const QString& folder);

} // namespace qor::update
