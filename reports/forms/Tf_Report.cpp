/*
 * Provides the report container. It binds the data module's datasets and its own two under the
 * names the templates use, and keeps each template once it has been read. document() then runs a
 * fixed order of steps. It looks up the document, opens the admission, and runs that document's
 * prepare function through the Documents.def switch. Finally it opens any report dataset still
 * closed and runs the template with the form's print settings. print() adds the preview on top of
 * document().
 */
#include "Tf_Report.h"

#include "DocumentPrints.h"
#include "ExportFileName.h"
#include "FormFiles.h"
#include "FormPrintSettings.h"
#include "Schema.h"
#include "StoredAdmission.h"
#include "dm1/Tdm_1.h"


// Set at start-up. It stays null until then.
Tf_Report* f_Report = nullptr;

using qor::report::Report;
using qor::report::ReportDocument;

namespace {

qor::FieldList referralFormFields()
{
    struct Text {
        const char* name;
        int size;
    };
    static constexpr Text kFields[] = {
        {"DATEOFREFFERAL", 55}, {"TIMEOFREFFERAL", 55}, {"HCINAME", 255}, {"ACCREDITATIONNO", 55},
        {"ADDRESSOFHCI", 255}, {"PATIENTNAME", 55}, {"DOB", 55}, {"AGE", 55}, {"DIAGNOSIS", 255},
        {"ICD10CODE", 255}, {"REASONFORREFFERAL", 255}, {"DATEOFRECEIPT", 55}, {"TIMEOFRECEIPT", 55},
        {"RHCIHCI", 255}, {"RHCIACCREDITATION", 55}, {"RHCIADDRESSOFHCI", 55}, {"RHCIRECEIVINGPHYSICIAN", 55},
        {"RHCINURSEONDUTY", 55}, {"ATNDGPHYSICIAN", 55}};
    // Texts are kept whole, whatever their sizes were: the form wraps and continues them.
    qor::FieldList fields;
    for (const Text& t : kFields)
        fields << qor::fMemo(QLatin1String(t.name));
    return fields;
}

} // namespace

Tf_Report::Tf_Report() : Tf_Report(*dm_1) {}

Tf_Report::Tf_Report(Tdm_1& dm, QObject* parent)
    : QObject(parent), db_1(QStringLiteral("f_Report.db_1")),
      brw_refLetter(&db_1, QStringLiteral("brw_refLetter"),
                    {QStringLiteral("SELECT *"), QStringLiteral("FROM HIS_REFFERALLETTER"), QString(),
                     QStringLiteral("ORDER BY ID;")},
                    2, qor::schema::fieldsOf(QStringLiteral("HIS_REFFERALLETTER"))),
      tb_refForm(QStringLiteral("tb_refForm"), referralFormFields()), dm_(dm)
{
    // Template dataset names paired with the datasets they read. db_DocOrder and db_DocOrderCont
    // both read tb_DocOrders.
    const std::pair<const char*, qor::Dataset*> bound[] = {
        {"db_HCI", &dm.brw_HCI},           {"db_Patient", &dm.brw_Patient},
        {"db_IPD", &dm.brw_IpdAdmission},  {"db_HospRec", &dm.qry_HospRec},
        {"ds_Room", &dm.qry_RoomRec},      {"db_User", &dm.brw_User},
        {"db_RFA", &dm.tb_RFA},            {"db_RFA1", &dm.qry_RFA},
        {"db_DocOrder", &dm.tb_DocOrders}, {"db_DocOrderCont", &dm.tb_DocOrders},
        {"db_Drugs", &dm.tb_Meds},         {"db_DrugsCont", &dm.tb_Meds2},
        {"db_DS", &dm.qry_DisSum},         {"ds_OB", &dm.qry_OB},
        {"db_MedAbstract", &dm.tb_MedAbs}, {"db_MedAbs1", &dm.qry_MedAbs},
        {"db_PCR", &dm.qry_PCR},           {"db_CF3", &dm.qry_CF3},
        {"db_CF31", &dm.tb_CF3},           {"db_refLetter", &brw_refLetter},
        {"db_tb_refForm", &tb_refForm},
    };
    // Each name goes into reportData_ for the templates and into sources_ so that openSources can
    // find the dataset again by name.
    for (const auto& [name, dataset] : bound) {
        reportData_.add(QLatin1String(name), *dataset);
        sources_[QLatin1String(name)] = dataset;
    }
}

Tf_Report::~Tf_Report() = default;

// A name not in the document table gives 0.
int Tf_Report::reportNumber(const QString& documentName)
{
    for (const qor::DocumentDef& d : qor::documentTable())
        if (documentName == QLatin1String(d.exportName))
            return d.number();
    return 0;
}

// An unknown number gives an empty name, and the same holds for the template and title lookups
// below.
QString Tf_Report::documentName(int report)
{
    const qor::DocumentDef* d = qor::findDocument(report);
    return d ? QLatin1String(d->exportName) : QString();
}

QString Tf_Report::templateName(int report)
{
    const qor::DocumentDef* d = qor::findDocument(report);
    return d ? QLatin1String(d->templateName) : QString();
}

QString Tf_Report::documentTitle(int report)
{
    const qor::DocumentDef* d = qor::findDocument(report);
    return d ? QString::fromUtf8(d->title) : QString();
}

// For example, admission 1036 with CABRERA, REGINA gives "CF4 – 1036 CABRERA, REGINA". With no
// name at all, only the number follows the dash.
QString Tf_Report::previewTitle(int report, qint64 admissionId) const
{
    const qor::Dataset& patient = dm_.brw_Patient;
    const QString last = patient.text(QStringLiteral("LASTNAME")).trimmed();
    const QString first = patient.text(QStringLiteral("FIRSTNAME")).trimmed();
    QString who = QString::number(admissionId);
    if (!last.isEmpty() || !first.isEmpty())
        who += QLatin1Char(' ') + (first.isEmpty() ? last : last + QStringLiteral(", ") + first);
    return documentTitle(report) + QStringLiteral(" \u2013 ") + who;
}

bool Tf_Report::isAvailable(int report) { return qor::findDocument(report) != nullptr; }

QStringList Tf_Report::documentNames()
{
    QStringList names;
    for (const qor::DocumentDef& d : qor::documentTable())
        names << QLatin1String(d.exportName);
    return names;
}

// A template is read on its first use and then reused, so each preparation must set everything it
// depends on every time. If templateFile throws, the slot stays empty and the next call tries the
// file again.
Report& Tf_Report::frp(const QString& templateName)
{
    auto& slot = templates_[templateName];
    if (!slot)
        slot = std::make_unique<Report>(Report::fromFile(qor::forms::templateFile(templateName)));
    return *slot;
}

// With no config given, config.txt is read again on every call, so changes to it take effect at
// the next print.
qor::Config Tf_Report::config() const
{
    return config_ ? *config_ : qor::readConfigFile(QStringLiteral("config.txt"));
}

void Tf_Report::openSources(const QStringList& reportDatasets)
{
    // A closed source opens with the condition it was last given, as the templates expect.
    for (const QString& name : reportDatasets) {
        // A name missing from sources_ throws std::out_of_range from at().
        qor::Dataset* source = sources_.at(name);
        if (!source->isOpen())
            source->open();
    }
}

void Tf_Report::openAdmission(qint64 admissionId)
{
    // Read afresh and by the id given, never from the patient list's row.
    dm_.openIpdAdmission(admissionId);
    qor::Query& patient = dm_.brw_Patient;
    // The patient row is re-conditioned only when it is closed or shows another admission, so an
    // already matching row is kept.
    if (!patient.isOpen() || patient.value(QStringLiteral("ID")).toLongLong() != admissionId)
        qor::retarget(patient, qor::conditions::byAdmission(QStringLiteral("D.ID"), admissionId));
    // The documents the editor holds for this admission print as it holds them, unsaved edits
    // included; any other admission's rows are replaced by this one's as stored.
    qor::forms::openAdmissionDocuments(dm_, admissionId, true);
}

// The admission is opened before the preparation because the preparations read brw_Patient and the
// admission's documents. Sources are opened afterwards so that datasets the preparation already
// opened keep its conditions.
std::optional<ReportDocument> Tf_Report::document(int report, qint64 admissionId)
{
    const qor::DocumentDef* def = qor::findDocument(report);
    if (!def)
        return std::nullopt;
    openAdmission(admissionId);
    Report& form = frp(QLatin1String(def->templateName));
    const qor::forms::PrintJob job{dm_, form, *this, admissionId};
    // Each Documents.def entry expands to a case that calls its prepare function.
    switch (def->id) {
#define QOR_DOCUMENT(name, ...) \
    case qor::Document::name: qor::forms::prepare##name##Print(job); break;
#include "dm1/Documents.def"
#undef QOR_DOCUMENT
    case qor::Document::None_: break;
    }
    openSources(def->reportDatasets);
    // Print settings are read again on every run, keyed by the document's export name.
    return form.run(reportData_, qor::forms::formPrintSettings(config(), QLatin1String(def->exportName)).renderOptions());
}
