#pragma once
#include <QProcess>
#include <QString>
#include <QStringList>

namespace qor::test {

// A second workstation: qor_test_workstation running in the folder of config.txt, signed in
// as the user given. Each command returns the message boxes it showed ("KIND TEXT").
class WorkstationProcess {
public:
    WorkstationProcess(const QString& folder, const QString& login, const QString& password);
    ~WorkstationProcess();

    bool started() const { return started_; }
    QStringList run(const QString& command, int timeoutMs = 60000);
    // Sends a command without waiting for it to finish.
    void send(const QString& command);
    // Waits for the next line of output that starts with prefix; empty on timeout or exit.
    QString waitForLine(const QString& prefix, int timeoutMs = 60000);
    void kill(); // SIGKILL, as a power cut or the task manager would
    QProcess& process() { return process_; }

private:
    QProcess process_;
    QByteArray pending_;
    bool started_ = false;
};

} // namespace qor::test
