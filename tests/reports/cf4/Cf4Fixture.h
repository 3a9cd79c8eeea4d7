#pragma once
#include "ReportDocument.h"
#include "TestDb.h"
#include "Tf_Report.h"
#include "dm1/Tdm_1.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace qor::test {

// The demo hospital on one engine with the data module and the report container connected,
// as start-up leaves them, plus admissions a test adds with the rows it needs.
class Cf4Fixture : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override;
    void TearDown() override;

    // Inserts one row with bound values; returns the new ID (the given one, or the identity).
    qlonglong insert(const QString& table, const QVariantMap& values);

    // A discharged admission with a summary; the maps replace or add columns of the defaults.
    qint64 addAdmission(const QVariantMap& admission = {}, const QVariantMap& summary = {});
    void addOrder(qint64 admission, const QDateTime& ordered, const QString& text, bool validated = true,
                  bool cancelled = false);
    void addMedicine(qint64 admission, const QString& generic, double quantity, double unitCost,
                     const QString& dosage = QStringLiteral("1 TABLET"));

    // Opens the admission as stored and runs the CF4 as the Print button does.
    report::ReportDocument cf4(qint64 admission);
    // The same, written to a PDF file in the test's folder.
    QString exportCf4(qint64 admission, const QString& name = QStringLiteral("cf4.pdf"));

    std::unique_ptr<TestDb> testDb;
    std::unique_ptr<Tdm_1> dm;
    std::unique_ptr<Tf_Report> report;
    QTemporaryDir dir;
};

QDateTime at(int y, int mo, int d, int h = 0, int mi = 0);

// qor-print run detached from any terminal, with the password (unless null) in its environment.
struct PrintRun {
    int exitCode = -1;
    QString out, err;
};
PrintRun runQorPrint(const QStringList& arguments, const QString& password);

// The template item of a field by its source ("db_Patient.LASTNAME") on a page of frp_CF4.
const report::ItemDef* fieldOn(const report::TemplateDef& form, const QString& page, const QString& source);

} // namespace qor::test
