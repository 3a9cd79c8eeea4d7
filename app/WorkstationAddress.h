#pragma once
#include <QHostAddress>
#include <QList>
#include <QString>

namespace qor::app {

// The dotted text of the last IPv4 address in the list, or empty text when there is none.
QString lastIPv4Address(const QList<QHostAddress>& addresses);

// The workstation's own name resolved by name, as the record-holder stamp wants it: the last
// IPv4 address of the answer, or empty text when the name does not resolve.
QString workstationIPv4Address();

} // namespace qor::app
