#pragma once
#include "Config.h"
#include "Database.h"
#include "DatasetReportData.h"
#include "dm1/DocumentTable.h"
#include "MemTable.h"
#include "Query.h"
#include "Report.h"

#include <QObject>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Tdm_1;

// The report container: every printout's template, the report datasets the templates read,
// its own connection and the two datasets of the referral prints. Non-visual; it shows only
// the preview of what it prints.
class Tf_Report : public QObject {
    Q_OBJECT
public:
    Tf_Report(); // on dm_1, which start-up creates first
    explicit Tf_Report(Tdm_1& dm, QObject* parent = nullptr);
    ~Tf_Report() override;

    // The second connection to the hospital database; start-up opens it with the data module's.
    qor::Database db_1;
    qor::Query brw_refLetter;
    qor::MemTable tb_refForm;

    // The report datasets under the names the templates use (db_Patient, db_RFA, ...).
    const qor::report::DatasetReportData& reportData() const { return reportData_; }

    // The print settings of the forms; read from config.txt in the working folder when none
    // were given.
    void setConfig(const qor::Config& config) { config_ = config; }

    // The editor's Print button: prepares the document it shows (`report`) for the editor's
    // admission and shows the result in the modal preview, titled with the document and the
    // patient. A document whose print is not available yet says so.
    void print(int report, qint64 admissionId);

    // The same preparation and run without the preview, for the headless export. Empty for a
    // document whose print is not available yet.
    std::optional<qor::report::ReportDocument> document(int report, qint64 admissionId);

    // Document names of the headless export ("cf4", "discharge", ...) and their numbers.
    static int reportNumber(const QString& documentName); // 0 when unknown
    static QString documentName(int report);
    // The template a document prints with (1 to 8), as the document table names it.
    static QString templateName(int report);
    // The document as the user knows it ("CF4", "Discharge Summary", ...).
    static QString documentTitle(int report);
    // "CF4 – 1036 CABRERA, REGINA": the preview's title, from brw_Patient.
    QString previewTitle(int report, qint64 admissionId) const;
    static bool isAvailable(int report);
    static QStringList documentNames();

    // A template, read when first needed and kept for the rest of the run.
    qor::report::Report& frp(const QString& templateName);

private:
    void openSources(const QStringList& reportDatasets);
    // What a print reads of the admission besides the editor's documents, for this admission.
    void openAdmission(qint64 admissionId);
    qor::Config config() const;

    Tdm_1& dm_;
    qor::report::DatasetReportData reportData_;
    std::map<QString, qor::Dataset*> sources_;
    std::map<QString, std::unique_ptr<qor::report::Report>> templates_;
    std::optional<qor::Config> config_;
};

// The single instance, created at start-up after the progress window.
extern Tf_Report* f_Report;
