#include "Tf_Report.h"

#include "Cf4Layout.h"
#include "Cf4Preparation.h"
#include "DocumentPreparation.h"
#include "ExportFileName.h"
#include "FormFiles.h"
#include "FormPrintSettings.h"
#include "Schema.h"
#include "StoredAdmission.h"
#include "dm1/Tdm_1.h"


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
    for (const auto& [name, dataset] : bound) {
        reportData_.add(QLatin1String(name), *dataset);
        sources_[QLatin1String(name)] = dataset;
    }
}

Tf_Report::~Tf_Report() = default;

int Tf_Report::reportNumber(const QString& documentName)
{
    for (const qor::DocumentDef& d : qor::documentTable())
        if (documentName == QLatin1String(d.exportName))
            return d.number();
    return 0;
}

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

bool Tf_Report::isAvailable(int report)
{
    const PrintEntry* d = findPrint(report);
    return d && d->prepare;
}

QStringList Tf_Report::documentNames()
{
    QStringList names;
    for (const qor::DocumentDef& d : qor::documentTable())
        names << QLatin1String(d.exportName);
    return names;
}

Report& Tf_Report::frp(const QString& templateName)
{
    auto& slot = templates_[templateName];
    if (!slot)
        slot = std::make_unique<Report>(Report::fromFile(qor::forms::templateFile(templateName)));
    return *slot;
}

qor::Config Tf_Report::config() const
{
    return config_ ? *config_ : qor::readConfigFile(QStringLiteral("config.txt"));
}

void Tf_Report::openSources(const QStringList& reportDatasets)
{
    // A closed source opens with the condition it was last given, as the templates expect.
    for (const QString& name : reportDatasets) {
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
    if (!patient.isOpen() || patient.value(QStringLiteral("ID")).toLongLong() != admissionId)
        qor::retarget(patient, qor::conditions::byAdmission(QStringLiteral("D.ID"), admissionId));
    // The documents the editor holds for this admission print as it holds them, unsaved edits
    // included; any other admission's rows are replaced by this one's as stored.
    qor::forms::openAdmissionDocuments(dm_, admissionId, true);
}

std::optional<ReportDocument> Tf_Report::document(int report, qint64 admissionId)
{
    const PrintEntry* entry = findPrint(report);
    if (!entry || !entry->prepare)
        return std::nullopt;
    const qor::DocumentDef& def = qor::documentDef(entry->document);
    openAdmission(admissionId);
    Report& form = frp(QLatin1String(def.templateName));
    (this->*entry->prepare)(form, admissionId);
    openSources(entry->reportDatasets);
    return form.run(reportData_, qor::forms::formPrintSettings(config(), QLatin1String(def.exportName)).renderOptions());
}

void Tf_Report::prepareCf4(Report& frp_CF4, qint64 admissionId)
{
    qor::forms::cf4(dm_, admissionId);
    const qor::Dataset& patient = dm_.brw_Patient;
    qor::forms::showCf4Layout(frp_CF4, qor::forms::cf4Layout(patient.text(QStringLiteral("ADMITINGDIAGNOSIS")),
                                                             patient.text(QStringLiteral("PRINCIPALDIAGNOSIS"))));
}

void Tf_Report::prepareDischarge(Report& frp_DS, qint64)
{
    qor::retarget(dm_.brw_HCI, qor::conditions::companyRow());
    const qor::Dataset& summary = dm_.qry_DisSum;
    const QString course = summary.isOpen() && !summary.isEmpty() ? summary.text(QStringLiteral("COURSEINTHEWARD")) : QString();
    qor::forms::dischargeContinuation(frp_DS, course, dm_.serverNow().date());
}

void Tf_Report::prepareMedAbs(Report&, qint64)
{
    qor::retarget(dm_.brw_HCI, qor::conditions::companyRow());
    qor::forms::MedAbs(dm_);
}

void Tf_Report::preparePcr(Report&, qint64)
{
    qor::retarget(dm_.brw_HCI, qor::conditions::companyRow());
    qor::forms::manageCheckBox(dm_);
}

void Tf_Report::prepareOb(Report&, qint64)
{
    qor::retarget(dm_.brw_HCI, qor::conditions::companyRow());
}

void Tf_Report::prepareCf3(Report&, qint64)
{
    qor::forms::cf3(dm_);
}

void Tf_Report::prepareRefForm(Report&, qint64)
{
    qor::forms::refForm(dm_, tb_refForm);
}

void Tf_Report::prepareRefLetter(Report&, qint64 admissionId)
{
    qor::retarget(dm_.brw_HCI, qor::conditions::companyRow());
    qor::forms::refLetter(brw_refLetter, admissionId);
}

const std::vector<Tf_Report::PrintEntry>& Tf_Report::printEntries()
{
    using qor::Document;
    static const std::vector<PrintEntry> entries = {
        {Document::Cf4, &Tf_Report::prepareCf4,
         {"db_DocOrder", "db_DocOrderCont", "db_Drugs", "db_DrugsCont", "db_HCI", "db_IPD", "db_Patient", "db_RFA",
          "db_RFA1"}},
        {Document::DischargeSummary, &Tf_Report::prepareDischarge,
         {"db_DS", "db_HCI", "db_HospRec", "db_IPD", "db_Patient", "db_RFA1", "ds_Room"}},
        {Document::MedicalAbstract, &Tf_Report::prepareMedAbs,
         {"db_HCI", "db_HospRec", "db_IPD", "db_MedAbs1", "db_MedAbstract", "db_Patient"}},
        {Document::ClinicalRecord, &Tf_Report::preparePcr,
         {"db_HCI", "db_HospRec", "db_IPD", "db_MedAbs1", "db_Patient", "db_PCR", "db_RFA", "db_RFA1", "ds_Room"}},
        {Document::ObHistory, &Tf_Report::prepareOb, {"db_HCI", "db_IPD", "db_Patient", "db_RFA1", "ds_OB"}},
        {Document::Cf3, &Tf_Report::prepareCf3,
         {"db_CF3", "db_CF31", "db_DS", "db_HCI", "db_HospRec", "db_IPD", "db_Patient", "ds_OB"}},
        {Document::ReferralForm, &Tf_Report::prepareRefForm, {"db_tb_refForm"}},
        {Document::ReferralLetter, &Tf_Report::prepareRefLetter, {"db_HCI", "db_refLetter"}},
    };
    return entries;
}

const Tf_Report::PrintEntry* Tf_Report::findPrint(int report)
{
    for (const PrintEntry& e : printEntries())
        if (int(e.document) == report)
            return &e;
    return nullptr;
}
