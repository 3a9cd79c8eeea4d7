#include "PrintCommand.h"

#include "Config.h"
#include "DbError.h"
#include "ExportFileName.h"
#include "FormFiles.h"
#include "OutputFile.h"
#include "PageOutput.h"
#include "PasswordPrompt.h"
#include "ProtectedFiles.h"
#include "ReportError.h"
#include "StoredAdmission.h"
#include "Tf_Report.h"
#include "dm1/Tdm_1.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <memory>

namespace qor::print {

using report::ProtectedFiles;

namespace {

// A refusal with its exit status and message.
struct Refusal {
    ExitStatus status;
    QString message;
};

// What an output may never replace, and who may read what is written.
struct OutputRules {
    ProtectedFiles protectedFiles;
    FileAccess access = FileAccess::OwnerOnly;
};

// Connects both connections and reads the rules for the outputs.
OutputRules connect(Tdm_1& dm, Tf_Report& report, const QString& configPath)
{
    const Config config = readConfigFile(configPath);
    if (!config.found)
        throw Refusal{WrongUsage, QStringLiteral("There is no settings file %1.").arg(configPath)};
    const ConnectionSettings settings = connectionSettings(config);
    openConfigured(dm.db_1, settings, config);
    openConfigured(report.db_1, settings, config);
    report.setConfig(config);
    return {ProtectedFiles::ofSettings(configPath, settings, forms::formFolders()), outputAccess(config)};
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

void writeDocument(Tf_Report& report, const OutputRules& rules, int document, qint64 admissionId, const QString& path)
{
    rules.protectedFiles.check(path);
    report::exportPdf(*report.document(document, admissionId), path, rules.access);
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

// A summary whose database work failed is tried once more after this pause, on connections
// made again: a server restart in the middle of a long range costs a pause, not the rest.
constexpr unsigned long kRetryPauseMs = 3000;

struct FileFailure {
    QString what;
    QString message;
    bool output = false;   // the file could not be written
    bool database = false; // the database failed (a retry may help)
};

// One try at some documents of one admission: what was written and what failed.
struct Attempt {
    QStringList written;
    QList<int> failedDocuments;
    QList<FileFailure> failures;
    bool databaseFailed() const
    {
        for (const FileFailure& f : failures)
            if (f.database)
                return true;
        return false;
    }
};

FileFailure failureOf(const QString& what, const std::exception& e)
{
    return {what, errorMessage(e), dynamic_cast<const report::OutputError*>(&e) != nullptr,
            dynamic_cast<const DbError*>(&e) != nullptr};
}

Attempt exportAdmission(Tdm_1& dm, Tf_Report& report, const OutputRules& rules, qint64 id,
                        const QList<int>& documents, const QDir& dir)
{
    Attempt a;
    try {
        if (!forms::openStoredAdmission(dm, id))
            throw Error(QStringLiteral("the admission could not be read"));
    } catch (const std::exception& e) {
        for (const int each : documents) {
            a.failures << failureOf(QStringLiteral("admission %1, %2").arg(id).arg(Tf_Report::documentName(each)), e);
            a.failedDocuments << each;
        }
        return a;
    }
    for (const int each : documents) {
        const Dataset& patient = dm.brw_Patient;
        const QString path = dir.filePath(forms::exportFileName(id, patient.text(QStringLiteral("LASTNAME")),
                                                                patient.text(QStringLiteral("FIRSTNAME")),
                                                                Tf_Report::documentName(each)));
        try {
            writeDocument(report, rules, each, id, path);
            a.written << QDir::toNativeSeparators(path);
        } catch (const std::exception& e) {
            a.failures << failureOf(QDir::toNativeSeparators(path), e);
            a.failedDocuments << each;
        }
    }
    return a;
}

// Every document of every posted summary in the range. A file that fails does not stop the
// rest: each written file is listed on out, each failure with its reason on err, once, and
// the count at the end says how many summaries were exported whole. When the database cannot
// be reached even after the pause, the summaries not tried yet are counted, not each failed.
int exportRange(Tdm_1& dm, Tf_Report& report, const OutputRules& rules, const QList<int>& documents,
                const PrintOptions& o, QTextStream& out, QTextStream& err)
{
    const QList<qint64> admissions = postedDischarges(dm, o.dischargedFrom, o.dischargedTo);
    const QDir dir(o.outDir);
    int whole = 0, written = 0, failed = 0, tried = 0;
    bool outputFailed = false, unreachable = false;
    for (const qint64 id : admissions) {
        ++tried;
        Attempt first = exportAdmission(dm, report, rules, id, documents, dir);
        QStringList done = first.written;
        QList<FileFailure> failures = first.failures;
        if (first.databaseFailed()) {
            QThread::msleep(kRetryPauseMs);
            const Attempt again = exportAdmission(dm, report, rules, id, first.failedDocuments, dir);
            done << again.written;
            failures = again.failures;
            unreachable = again.databaseFailed() && (!dm.db_1.isOpen() || !report.db_1.isOpen());
        }
        for (const QString& path : std::as_const(done))
            out << path << Qt::endl;
        for (const FileFailure& f : std::as_const(failures)) {
            err << "qor-print: not written: " << f.what << ": " << f.message << Qt::endl;
            outputFailed = outputFailed || f.output;
        }
        written += int(done.size());
        failed += int(failures.size());
        if (failures.isEmpty())
            ++whole;
        if (unreachable)
            break;
    }
    out << whole << (whole == 1 ? " summary" : " summaries") << " exported." << Qt::endl;
    if (failed == 0)
        return Done;
    err << "qor-print: " << written << (written == 1 ? " file" : " files") << " written, " << failed
        << (failed == 1 ? " file" : " files") << " not written; "
        << admissions.size() - whole << " of " << admissions.size() << " summaries incomplete." << Qt::endl;
    if (unreachable && tried < admissions.size())
        err << "qor-print: stopped because the database cannot be reached; " << admissions.size() - tried
            << " of " << admissions.size() << " summaries were not tried." << Qt::endl;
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

    const OutputRules rules = connect(*dm, report, o.config);
    signIn(*dm, o.user);

    if (o.admission > 0) {
        if (!forms::openStoredAdmission(*dm, o.admission))
            throw Refusal{UnknownAdmission, QStringLiteral("There is no admission %1.").arg(o.admission)};
        writeDocument(report, rules, document, o.admission, o.out);
        out << QDir::toNativeSeparators(o.out) << Qt::endl;
        return Done;
    }
    return exportRange(*dm, report, rules, documents, o, out, err);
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
