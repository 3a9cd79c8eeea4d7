// config.txt and the installation settings: any bytes as the settings file, read as QOR,
// qor-print and the updater read it, then every setting they take from it.
#include "Config.h"
#include "FormPrintSettings.h"
#include "FuzzInput.h"
#include "ReportError.h"
#include "UpdateServer.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Created once in LLVMFuzzerInitialize and reused for every input.
QTemporaryDir* folder = nullptr;

// Every parsed key is non-empty and free of colon, space, tab and newline. Every value is at most
// 100 characters, has no leading space and no newline. Every key has a line number of at least 1
// and a location under config.path, and lines and values have the same count.
void checkParsed(const qor::Config& config)
{
    for (auto it = config.values.cbegin(); it != config.values.cend(); ++it) {
        const QString& key = it.key();
        QOR_FUZZ_CHECK(!key.isEmpty());
        for (QChar c : {QChar(u':'), QChar(u' '), QChar(u'\t'), QChar(u'\n')})
            QOR_FUZZ_CHECK(!key.contains(c));
        QOR_FUZZ_CHECK(it.value().size() <= 100);
        QOR_FUZZ_CHECK(!it.value().startsWith(u' '));
        QOR_FUZZ_CHECK(!it.value().contains(u'\n'));
        QOR_FUZZ_CHECK(config.lines.value(key) >= 1);
        QOR_FUZZ_CHECK(config.where(key).startsWith(config.path));
    }
    QOR_FUZZ_CHECK(config.lines.size() == config.values.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    folder = new QTemporaryDir;
    // A nonzero return stops the run when the temporary directory could not be made.
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = folder->filePath(QStringLiteral("config.txt"));
    {
        // Truncating the file ensures no bytes from a longer earlier input remain; the file closes
        // at the end of the block, before it is read.
        QFile f(path);
        // A failed write is the harness's fault, not the input's, so the run aborts instead of
        // passing.
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        f.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    qor::Config config;
    try {
        config = qor::readConfigFile(path);
    } catch (const qor::Error& e) {
        // Reading may fail only for inputs over the size limit, and the error must name the file.
        QOR_FUZZ_CHECK(qint64(size) > qor::kMaxConfigBytes);
        QOR_FUZZ_CHECK(e.message().contains(path));
        return 0;
    }
    QOR_FUZZ_CHECK(qint64(size) <= qor::kMaxConfigBytes);
    QOR_FUZZ_CHECK(config.found);
    checkParsed(config);

    try {
        const qor::ConnectionSettings settings = qor::connectionSettings(config);
        // Connection settings either give a database name that is not blank or throw an error that
        // names the file.
        QOR_FUZZ_CHECK(!settings.database.trimmed().isEmpty());
    } catch (const qor::Error& e) {
        QOR_FUZZ_CHECK(e.message().contains(path));
    }
    for (const char* document : {"cf4", "cf3", "discharge", "abstract", "pcr", "ob", "referral-form"}) {
        try {
            // Each document's print settings may throw, but only with a message starting
            // "config.txt: ".
            qor::forms::formPrintSettings(config, QLatin1String(document));
        } catch (const qor::report::ReportError& e) {
            QOR_FUZZ_CHECK(e.message().startsWith(QLatin1String("config.txt: ")));
        }
    }
    for (const char* key : {"updateserver", "downloadserver"}) {
        // Invalid URLs are skipped; any valid one must be http or https, have a host, end in
        // /QOR/index.php and carry exactly the query id=2.
        const QUrl url = qor::update::serverUrl(config.value(QLatin1String(key)), qor::update::kReleaseMomentPath);
        if (!url.isValid())
            continue;
        const QString scheme = url.scheme().toLower();
        QOR_FUZZ_CHECK(scheme == QLatin1String("http") || scheme == QLatin1String("https"));
        QOR_FUZZ_CHECK(!url.host().isEmpty());
        QOR_FUZZ_CHECK(url.path().endsWith(QLatin1String("/QOR/index.php")));
        QOR_FUZZ_CHECK(url.query() == QLatin1String("id=2"));
    }
    return 0;
}
