#pragma once
#include <QList>
#include <QString>

namespace qor::update {

class UpdateLog;

// What the updater tells the person in front of it; the program shows a window, an
// unattended run answers for itself.
class Feedback {
public:
    virtual ~Feedback() = default;
    virtual void status(const QString& text) { Q_UNUSED(text) }
    virtual void progress(qint64 received, qint64 total) { Q_UNUSED(received) Q_UNUSED(total) }
    // Other copies of QOR still run from the installed folder: true to look again.
    virtual bool retryOtherCopies(int count) = 0;
};

struct UpdateJob {
    QString installFolder;   // the installed version
    QString workFolder;      // where the client ran: its config.txt, and where it starts again
    QList<qint64> waitFor;   // the client that asked for the update (and a first updater)
    int waitMs = 120000;     // for each of them
};

struct Outcome {
    bool done = false;
    QString reason;          // why not, for the window and the log
    bool clientEnded = true; // false: the client is still running and must not be started again
};

// Waits for the client, downloads the package and its signature from the download server
// named in config.txt, checks the signature against the installation's update key, unpacks
// the package beside the installed folder, keeps the installation's own files and swaps the
// new version in. The installed version is untouched unless everything before the swap
// succeeded.
Outcome installUpdate(const UpdateJob& job, const UpdateLog& log, Feedback& feedback);

// Puts the previous version back, after waiting for the client.
Outcome rollBack(const UpdateJob& job, const UpdateLog& log, Feedback& feedback);

// Starts the client of the installed folder in the work folder.
bool startClient(const UpdateJob& job, const UpdateLog& log);

} // namespace qor::update
