/*
 * Writes each log line, prefixed with the local time in ISO form, to stderr and appends it to the
 * log file.
 */
#include "UpdateLog.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace qor::update {

void UpdateLog::write(const QString& line) const
{
    const QString stamped = QDateTime::currentDateTime().toString(Qt::ISODate) + QLatin1Char(' ') + line;
    std::fprintf(stderr, "%s\n", stamped.toLocal8Bit().constData());
    QFile f(path_);
    // When the file cannot be opened, the line still reaches stderr.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return;
    QTextStream(&f) << stamped << '\n';
}

} // namespace qor::update
