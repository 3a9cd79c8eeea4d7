#pragma once
#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>

class QNetworkAccessManager;

// Where releases are announced and fetched, shared by the client's update check and the
// updater.
namespace qor::update {

// On the version server ("updateserver:").
inline const QString kReleaseMomentPath = QStringLiteral("/QOR/index.php?id=2");
inline const QString kBugFixesPath = QStringLiteral("/QOR/bugsfix.php?id=2");
inline const QString kWhatsNewPath = QStringLiteral("/QOR/updates.php?id=2");
// On the download server ("downloadserver:"): the package and its detached signature.
inline const QString kPackagePath = QStringLiteral("/QOR-kvbr/QOR.zip");
inline const QString kSignaturePath = QStringLiteral("/QOR-kvbr/QOR.zip.sig");

// server is a plain host ("updates.hospital.local", "10.0.0.5:8080", plain HTTP) or a URL
// with http:// or https://, optionally with a folder the paths go under. An empty or
// malformed server gives an invalid URL.
QUrl serverUrl(const QString& server, const QString& pathAndQuery);

struct HttpOptions {
    int totalTimeoutMs = 10000;  // the whole request; 0: no limit
    int stallTimeoutMs = 0;      // no data for this long; 0: no limit
    qint64 maxBytes = 1 << 20;   // a longer body is refused
    std::function<void(qint64 received, qint64 total)> progress;
};

struct HttpResult {
    bool ok = false;     // status 200 and the whole body
    int status = 0;      // HTTP status, 0 when none came
    QByteArray body;
    QString error;       // why not ok, for a log or a window
};

// One GET, waited for in a local event loop that keeps windows painted but holds user input
// back until the answer (or the time-out) comes. Headers as the version server's operators
// expect them, no proxy, no cache; the manager keeps its cookies between requests.
HttpResult httpGet(QNetworkAccessManager& manager, const QUrl& url, const HttpOptions& options = {});

} // namespace qor::update
