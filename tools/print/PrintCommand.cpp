#include "PrintCommand.h"

#include "Config.h"
#include "ExportFileName.h"
#include "PageOutput.h"
#include "PasswordPrompt.h"
#include "ProtectedFiles.h"
#include "ReportError.h"
#include "StoredAdmission.h"
#include "Tf_Report.h"
#include "dm1/Tdm_1.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace qor::print {

using report::ProtectedFiles;

namespace {

// A refusal with its exit status and message.
struct Refusal {
    ExitStatus status;
    QString message;
};

// Connects both connections and names the files an output may never replace.
ProtectedFiles connect(Tdm_1& dm, Tf_Report& report, const QString& configPath)
{
    const Config config = readConfigFile(configPath);
    if (!config.found)
        throw Refusal{WrongUsage, QStringLiteral("There is no settings file %1.").arg(configPath)};
    const ConnectionSettings settings = connectionSettings(config);
    openConfigured(dm.db_1, settings, config);
    openConfigured(report.db_1, settings, config);
    report.setConfig(config);
    return ProtectedFiles::ofSettings(configPath, settings);
}

void signIn(Tdm_1& dm, const QString& user)
{
    const std::optional<QString> password = readPassword(user);
    if (!password)
        throw Refusal{WrongUsage, QStringLiteral("No password: set QOR_PASSWORD or run qor-print from a terminal.")};
    retarget(dm.brw_User, conditions::signIn(user, *password));
    if (dm.brw_User.isEmpty())
        throw Refusal{SignInRefused, QStringLiteral("Sign-in refused: wrong user name or password.")};
    if (dm.brw_User.text(QStringLiteral("UNPOSTQOR")) != QLatin1String("Y"))
        throw Refusal{NoPostingRight,
                      QStringLiteral("The user %1 has no posting right, which exporting summaries needs.").arg(user)};
}

void checkWritableFolder(const QString& folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || !info.isWritable())
        throw Refusal{CannotWrite, QStringLiteral("Cannot write into the folder %1.").arg(QDir::toNativeSeparators(folder))};
}

void writeDocument(Tf_Report& report, const ProtectedFiles& protectedFiles, int document, qint64 admissionId,
                   const QString& path)
{
    protectedFiles.check(path);
    report::exportPdf(*report.document(document, admissionId), path);
}

// The admissions whose summary was posted and that were discharged within the two days,
// in the order their summaries were written.
QList<qint64> postedDischarges(Tdm_1& dm, const QDate& from, const QDate& to)
{
    Condition range{QStringLiteral("WHERE CF4.CF4POSTED = 'Y' AND HOSP.CANCELLED = 'N'"
                                   " AND HOSP.DATETIMEDISCHARGED >= :DISCHARGEDFROM"),
                    {{QStringLiteral("DISCHARGEDFROM"), QDateTime(from, QTime(0, 0))}}};
    // The day after the calendar's last day is no date any engine can compare with (as text it
    // would sort before every other); a range reaching that day has no upper bound.
    if (to < QDate(9999, 12, 31)) {
        range.text += QStringLiteral(" AND HOSP.DATETIMEDISCHARGED < :DISCHARGEDBEFORE");
        range.params.insert(QStringLiteral("DISCHARGEDBEFORE"), QDateTime(to.addDays(1), QTime(0, 0)));
    }
    retarget(dm.brw_RFA, range);
    QList<qint64> admissions;
    for (int row = 0; row < dm.brw_RFA.recordCount(); ++row) {
        const qint64 id = dm.brw_RFA.valueAt(row, QStringLiteral("HOSPITALRECORDID")).toLongLong();
        if (!admissions.contains(id))
            admissions << id;
    }
    return admissions;
}

// Every document of every posted summary in the range. A file that fails does not stop the
// rest: each written file is listed on out, each failure with its reason on err, and the
// count at the end says how many summaries were exported whole.
int exportRange(Tdm_1& dm, Tf_Report& report, const ProtectedFiles& protectedFiles, const QList<int>& documents,
                const PrintOptions& o, QTextStream& out, QTextStream& err)
{
    const QList<qint64> admissions = postedDischarges(dm, o.dischargedFrom, o.dischargedTo);
    const QDir dir(o.outDir);
    int whole = 0, written = 0, failed = 0;
    bool outputFailed = false;
    for (const qint64 id : admissions) {
        int missing = 0;
        const auto fail = [&](const QString& what, const std::exception& e) {
            err << "qor-print: not written: " << what << ": " << errorMessage(e) << Qt::endl;
            outputFailed = outputFailed || dynamic_cast<const report::OutputError*>(&e) != nullptr;
            ++failed;
            ++missing;
        };
        bool opened = false;
        try {
            opened = forms::openStoredAdmission(dm, id);
            if (!opened)
                throw Error(QStringLiteral("the admission could not be read"));
        } catch (const std::exception& e) {
            for (const int each : documents)
                fail(QStringLiteral("admission %1, %2").arg(id).arg(Tf_Report::documentName(each)), e);
            continue;
        }
        for (const int each : documents) {
            const Dataset& patient = dm.brw_Patient;
            const QString path = dir.filePath(forms::exportFileName(id, patient.text(QStringLiteral("LASTNAME")),
                                                                    patient.text(QStringLiteral("FIRSTNAME")),
                                                                    Tf_Report::documentName(each)));
            try {
                writeDocument(report, protectedFiles, each, id, path);
                out << QDir::toNativeSeparators(path) << Qt::endl;
                ++written;
            } catch (const std::exception& e) {
                fail(QDir::toNativeSeparators(path), e);
            }
        }
        if (missing == 0)
            ++whole;
    }
    out << whole << (whole == 1 ? " summary" : " summaries") << " exported." << Qt::endl;
    if (failed == 0)
        return Done;
    err << "qor-print: " << written << (written == 1 ? " file" : " files") << " written, " << failed
        << (failed == 1 ? " file" : " files") << " not written; "
        << admissions.size() - whole << " of " << admissions.size() << " summaries incomplete." << Qt::endl;
    return outputFailed ? CannotWrite : Failure;
}

int run(const PrintOptions& o, QTextStream& out, QTextStream& err)
{
    // "all" in a range: every document of each admission, one file each.
    const bool every = o.admission <= 0 && o.document == QLatin1String("all");
    const int document = every ? 0 : Tf_Report::reportNumber(o.document);
    if (document == 0 && !every)
        throw Refusal{WrongUsage, QStringLiteral("Unknown document \"%1\"; the documents are %2.")
                                      .arg(o.document, Tf_Report::documentNames().join(QStringLiteral(", ")))};
    if (!every && !Tf_Report::isAvailable(document))
        throw Refusal{WrongUsage, QStringLiteral("The document \"%1\" is not available yet.").arg(o.document)};
    QList<int> documents;
    for (const QString& name : Tf_Report::documentNames())
        if (every ? Tf_Report::isAvailable(Tf_Report::reportNumber(name)) : Tf_Report::reportNumber(name) == document)
            documents << Tf_Report::reportNumber(name);
    if (o.admission > 0)
        checkWritableFolder(QFileInfo(o.out).absolutePath());
    else if (!QDir().mkpath(o.outDir))
        throw Refusal{CannotWrite, QStringLiteral("Cannot create the folder %1.").arg(QDir::toNativeSeparators(o.outDir))};
    else
        checkWritableFolder(o.outDir);

    auto dm = std::make_unique<Tdm_1>();
    dm_1 = dm.get();
    Tf_Report report(*dm);
    f_Report = &report;
    struct Release {
        ~Release() { f_Report = nullptr; dm_1 = nullptr; }
    } release;

    const ProtectedFiles protectedFiles = connect(*dm, report, o.config);
    signIn(*dm, o.user);

    if (o.admission > 0) {
        if (!forms::openStoredAdmission(*dm, o.admission))
            throw Refusal{UnknownAdmission, QStringLiteral("There is no admission %1.").arg(o.admission)};
        writeDocument(report, protectedFiles, document, o.admission, o.out);
        out << QDir::toNativeSeparators(o.out) << Qt::endl;
        return Done;
    }
    return exportRange(*dm, report, protectedFiles, documents, o, out, err);
}

} // namespace

int runPrintCommand(const PrintOptions& options, QTextStream& out, QTextStream& err)
{
    try {
        return run(options, out, err);
    } catch (const Refusal& r) {
        err << "qor-print: " << r.message << Qt::endl;
        return r.status;
    } catch (const report::OutputError& e) {
        err << "qor-print: " << e.message() << Qt::endl;
        return CannotWrite;
    } catch (const std::exception& e) {
        err << "qor-print: " << errorMessage(e) << Qt::endl;
        return Failure;
    }
}

} // namespace qor::print
