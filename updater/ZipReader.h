#pragma once
#include <QByteArray>
#include <QString>

// Unpacks a release package (a zip archive) into a folder, refusing anything that could
// write outside it or that does not unpack exactly as recorded.
namespace qor::update {

struct UnzipLimits {
    qint64 maxTotalBytes = qint64(2) << 30; // everything unpacked together
    int maxEntries = 20000;
};

// Stored and deflated entries only; every entry's size and checksum are checked. Refused:
// absolute names, ".." or drive letters, backslashes, links, encryption, zip64, and the
// same name twice. Returns false with the reason; the folder may then hold part of the
// package and is the caller's to remove.
bool unzipTo(const QByteArray& archive, const QString& folder, QString* error, const UnzipLimits& limits = {});

} // namespace qor::update
