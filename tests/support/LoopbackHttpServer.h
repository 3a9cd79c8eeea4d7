#pragma once
#include <QByteArray>
#include <QDir>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>

namespace qor::test {

// A small web server on 127.0.0.1 for the update tests: answers GETs from fixed routes or
// from a folder's files, and can misbehave on purpose. It serves from the thread's event
// loop, so the test must keep that loop running while a client waits (as the update check
// and QTest::qWaitFor do).
class LoopbackHttpServer : public QObject {
    Q_OBJECT
public:
    enum class Behaviour {
        Normal,
        CutShort, // announces the whole length, sends half and hangs up
        Silent,   // accepts the connection and never answers
    };
    struct Route {
        int status = 200;
        QByteArray body;
        Behaviour behaviour = Behaviour::Normal;
    };

    explicit LoopbackHttpServer(QObject* parent = nullptr);
    bool listen(); // on a free port of 127.0.0.1

    QString base() const; // "http://127.0.0.1:<port>"
    quint16 port() const { return server_.serverPort(); }

    // path without the query; a route wins over a file of the served folder.
    void setRoute(const QString& path, const Route& route) { routes_.insert(path, route); }
    void removeRoute(const QString& path) { routes_.remove(path); }
    void serveFolder(const QString& folder) { folder_ = folder; }

    const QStringList& requests() const { return requests_; } // "path?query" of each GET

private:
    void answer(class QTcpSocket* socket);

    QTcpServer server_;
    QHash<QString, Route> routes_;
    QString folder_;
    QStringList requests_;
};

} // namespace qor::test
