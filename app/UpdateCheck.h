#pragma once
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

class QNetworkAccessManager;

// The rules of the update check that need no window: reading the version server's answers,
// comparing release moments and choosing how the notes are shown.
namespace qor::app {

// The version server's release moment, read with the workstation's regional conventions
// (ISO 8601 is understood as well); nothing when the body is not a date.
std::optional<QDateTime> parseReleaseMoment(const QString& body, const QLocale& locale = QLocale::system());

// Later by a millisecond or more; less counts as the same release.
bool isNewerRelease(const QDateTime& server, const QDateTime& build);

// "New Update is Available as of 11/13/2020 01:07 PM"
QString balloonText(const QDateTime& exactDate);
// "November 13, 2020 01:07 PM", the notes window's release moment.
QString releaseMomentText(const QDateTime& exactDate);

// How a click on the balloon shows the notes.
struct NotesView {
    enum class Kind { StraightToUpdate, BothNotes, BugFixesOnly, WhatsNewOnly };
    Kind kind;
    int height;           // of the notes window: 420 with both boxes, 245 with one
    QString heading;      // over the first box
    QString firstNotes;
    QString secondNotes;  // "What's New" under the bug fixes, both notes only
};
NotesView notesView(const QString& bugsfixed, const QString& updatelogs);

inline constexpr int kUpdateCheckTimeoutMs = 10000;

// One check against the version server: the release moment, and when it is newer than the
// build's, both notes. Failures (no server, no answer, an error status, a body that is not a
// date) leave the parts they concern unread and say nothing.
struct UpdateCheckResult {
    std::optional<QDateTime> exactDate; // read from the server
    bool newer = false;                 // and later than the build's
    bool notesRead = false;             // newer, and both notes came
    QString bugsfixed;
    QString updatelogs;
};
UpdateCheckResult checkForUpdate(QNetworkAccessManager& manager, const QString& server, const QDateTime& build,
                                 int timeoutMs = kUpdateCheckTimeoutMs);

} // namespace qor::app
