#include "WorkstationAddress.h"

#include <QHostInfo>

namespace qor::app {

QString lastIPv4Address(const QList<QHostAddress>& addresses)
{
    QString last;
    for (const QHostAddress& a : addresses) {
        bool ok = false;
        a.toIPv4Address(&ok);
        // An IPv4-mapped IPv6 address would also convert; only plain IPv4 entries count.
        if (ok && a.protocol() == QAbstractSocket::IPv4Protocol)
            last = a.toString();
    }
    return last;
}

QString workstationIPv4Address()
{
    const QHostInfo info = QHostInfo::fromName(QHostInfo::localHostName());
    if (info.error() != QHostInfo::NoError)
        return {};
    return lastIPv4Address(info.addresses());
}

} // namespace qor::app
