/*
 * Builds request addresses from a configured server and a fixed path, and performs one GET with
 * size and time limits while the caller waits. serverUrl rejects anything but an http or https
 * host without a query or fragment. httpGet then turns the reply into an HttpResult whose body is
 * kept only when the whole 200 answer arrived.
 */
#include "UpdateServer.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

namespace qor::update {

QUrl serverUrl(const QString& server, const QString& pathAndQuery)
{
    QString base = server.trimmed();
    if (base.isEmpty())
        return {};
    if (!base.contains(QLatin1String("://")))
        base.prepend(QLatin1String("http://"));
    QUrl url(base, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        || url.hasQuery() || url.hasFragment())
        return {};
    const int q = pathAndQuery.indexOf(QLatin1Char('?'));
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + (q < 0 ? pathAndQuery : pathAndQuery.left(q)));
    if (q >= 0)
        url.setQuery(pathAndQuery.mid(q + 1));
    return url;
}

HttpResult httpGet(QNetworkAccessManager& manager, const QUrl& url, const HttpOptions& options)
{
    HttpResult result;
    if (!url.isValid()) {
        result.error = QStringLiteral("no server is configured");
        return result;
    }
    manager.setProxy(QNetworkProxy::NoProxy);
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "text/html,application/xhtml+xml,application/xml;q=0.9,*/*;q=0.8");
    request.setRawHeader("User-Agent", "Mozilla/3.0 (compatible; Indy Library)");
    request.setRawHeader("Cache-Control", "no-cache");
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    if (options.stallTimeoutMs > 0)
        request.setTransferTimeout(options.stallTimeoutMs);

    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    bool timedOut = false;
    bool tooLong = false;
    QTimer deadline;
    deadline.setSingleShot(true);
    // The timer's slot runs in the reply's context, so it is disconnected once the reply is
    // destroyed. The flags later tell a deliberate abort apart from a network error.
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [&](qint64 received, qint64 total) {
        // total is the announced length, or -1 when unknown, so an oversized body can be refused
        // as soon as its length is known, before all of it is received.
        if (received > options.maxBytes || total > options.maxBytes) {
            tooLong = true;
            reply->abort();
            return;
        }
        if (options.progress)
            options.progress(received, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (options.totalTimeoutMs > 0)
        deadline.start(options.totalTimeoutMs);
    // A reply that has already finished would not emit finished again, so the loop would never
    // quit.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    deadline.stop();

    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!reply->isFinished()) {
        // The program is ending (its event loops were told to quit) while the request runs.
        reply->abort();
        result.error = QStringLiteral("the request was abandoned");
    } else if (timedOut) {
        result.error = QStringLiteral("no answer within %1 seconds").arg(options.totalTimeoutMs / 1000.0);
    } else if (tooLong) {
        result.error = QStringLiteral("the answer is larger than %1 bytes").arg(options.maxBytes);
    } else if (reply->error() != QNetworkReply::NoError) {
        result.error = reply->errorString();
    } else if (result.status != 200) {
        result.error = QStringLiteral("the server answered %1").arg(result.status);
    } else {
        result.body = reply->readAll();
        // A body whose size differs from the Content-Length header is refused. Without that
        // header, any length is accepted.
        if (length.isValid() && length.toLongLong() != result.body.size())
            result.error = QStringLiteral("the answer was cut short (%1 of %2 bytes)")
                               .arg(result.body.size())
                               .arg(length.toLongLong());
        else
            result.ok = true;
    }
    if (!result.ok)
        result.body.clear();
    delete reply;
    return result;
}

} // namespace qor::update
