/*
 * Takes each pending connection, gathers its request bytes on the socket until the blank line
 * ending the headers arrives, then answers once from a route, a served file or a 404 and hangs up.
 * Each socket deletes itself when it disconnects.
 */
#include "LoopbackHttpServer.h"

#include <QFile>
#include <QTcpSocket>
#include <QUrl>

namespace qor::test {

LoopbackHttpServer::LoopbackHttpServer(QObject* parent) : QObject(parent)
{
    connect(&server_, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

bool LoopbackHttpServer::listen()
{
    return server_.listen(QHostAddress::LocalHost, 0);
}

QString LoopbackHttpServer::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort());
}

void LoopbackHttpServer::answer(QTcpSocket* socket)
{
    // A request may arrive over several readyRead signals, so the part read so far is kept in a
    // property of the socket; "answered" stops a later read from sending a second reply.
    QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> line = request.left(request.indexOf("\r\n")).split(' ');
    const QString target = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
    requests_ << target;
    // Routes are keyed by the path alone, so "/v.txt?x=1" gets the route of "/v.txt", while
    // requests_ keeps the whole target.
    const QString path = QUrl(target).path();

    Route route{404, QByteArray("not found"), Behaviour::Normal};
    if (routes_.contains(path)) {
        route = routes_.value(path);
    } else if (!folder_.isEmpty() && !path.contains(QLatin1String(".."))) {
        QFile file(QDir(folder_).filePath(path.mid(1)));
        if (file.open(QIODevice::ReadOnly))
            route = {200, file.readAll(), Behaviour::Normal};
    }
    if (route.behaviour == Behaviour::Silent)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(route.status) + (route.status == 200 ? " OK" : " Error")
        + "\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " + QByteArray::number(route.body.size())
        + "\r\nConnection: close\r\n\r\n";
    // CutShort keeps the full Content-Length in the head but writes only half the body: 10 bytes
    // announced, 5 sent.
    const QByteArray body = route.behaviour == Behaviour::CutShort ? route.body.left(route.body.size() / 2) : route.body;
    socket->write(head + body);
    socket->disconnectFromHost();
}

} // namespace qor::test
