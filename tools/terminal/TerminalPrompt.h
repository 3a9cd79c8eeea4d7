#pragma once
#include <QString>
#include <optional>

namespace qor::terminal {

// Asks on the controlling terminal (the console on Windows) with echo off, so that a password
// never shows on screen nor in a process list. Nothing when there is no terminal.
std::optional<QString> askHidden(const QString& prompt);

} // namespace qor::terminal
