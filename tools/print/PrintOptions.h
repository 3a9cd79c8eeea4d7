#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace qor::print {

// What the command line asks for: one document of one admission, or a document (or all) of every posted
// summary discharged in a date range.
struct PrintOptions {
    QString config;
    QString user;
    QString document = QStringLiteral("cf4");
    qint64 admission = 0; // one admission when set
    QString out;
    QDate dischargedFrom, dischargedTo; // a range when set
    QString outDir;
    bool help = false;
};

// Throws UsageError with the reason when the arguments do not make one of the two forms.
PrintOptions parseOptions(const QStringList& arguments);

QString usageText();

struct UsageError {
    QString message;
};

} // namespace qor::print
