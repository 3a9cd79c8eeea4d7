// The CF4 of a long stay (200 orders, 100 medicine lines) written as a PDF, against the same
// sheets written with their backgrounds only, no field, in the same process. The counter
// "x_backgrounds" is each benchmark's time per PDF over the backgrounds-only time (at most 3).
// Every other document of the same stay, with long texts that continue, against the same
// template run without data (its backgrounds, or on the drawn forms their captions and rules:
// what a preprinted sheet would carry), per page (BM_Render/discharge, ...).
#include "MemoryReportData.h"
#include "PageOutput.h"
#include "Report.h"
#include "StoredAdmission.h"
#include "TestDb.h"
#include "Tf_Report.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <vector>

namespace {

// The one admission id that every inserted row shares and every document is prepared for.
constexpr qint64 kAdmission = 9001;

struct Hospital {
    // Uses the first available engine. The order matters: the data module opens, the report form
    // gets its own connection and config, the stay's rows are inserted, and the admission is
    // opened. Only after that is document 1 prepared, so it sees every row.
    Hospital() : db(qor::test::availableEngines().front(), true), dm(std::make_unique<Tdm_1>())
    {
        // Points the global dm_1 at this data module, so code that reads it finds the bench's one.
        dm_1 = dm.get();
        dm->db_1.open(db.settings());
        report = std::make_unique<Tf_Report>(*dm);
        report->db_1.open(db.settings());
        report->setConfig(qor::Config{});
        addLongStay();
        qor::forms::openStoredAdmission(*dm, kAdmission);
        full = *report->document(1, kAdmission);
        backgroundsOnly = bareSheets(full, QStringLiteral("frp_CF4"));
        // The baseline is the median of 20 writes of the bare sheets, and the CF4 counters divide
        // by it.
        baseline = secondsPerPdf([&] { write(backgroundsOnly.run(qor::report::MemoryReportData())); }, 20);
    }

    void exec(const QString& sql, const QVariantMap& params) { dm->db_1.exec(sql, params); }

    void addLongStay()
    {
        // Admitted and discharged 40 days apart. The 200 orders below are 4 hours apart, the last
        // at 796 hours, just over 33 days, so all of them fall inside the stay.
        const QDateTime admitted(QDate(2024, 5, 2), QTime(7, 40));
        exec(QStringLiteral("INSERT INTO HIS_HOSPITALRECORD (ID, LASTNAME, FIRSTNAME, MIDDLENAME, SEX, AGE, "
                            "DATETIMEADMITTED, DATETIMEDISCHARGED, ADMITINGDIAGNOSIS, PRINCIPALDIAGNOSIS, "
                            "CHIEFCOMPLAINT, ATNDGPHYSNAME, DISPOSITIONID, CANCELLED) VALUES (:ID, 'LONGSTAY', "
                            "'BENCH', 'CASE', 'MALE', '66', :IN, :OUT, 'SEPSIS', 'SEPSIS', 'FEVER', 'DR. BENCH', 6, 'N')"),
             {{QStringLiteral("ID"), kAdmission}, {QStringLiteral("IN"), admitted},
              {QStringLiteral("OUT"), admitted.addDays(40)}});
        // 61 characters repeated 30 times give 1830 characters, long enough for the text fields to
        // continue.
        const QString longText = QStringLiteral("AFEBRILE, TOLERATING DIET, ANTIBIOTICS CONTINUED AS ORDERED. ").repeated(30);
        exec(QStringLiteral("INSERT INTO HIS_PHICDISCHARGESUMMARY (HOSPRECID, BRIEFCLINICALHISTORY, COURSEINTHEWARD) "
                            "VALUES (:ID, 'FEVER AND COUGH', :TEXT)"),
             {{QStringLiteral("ID"), kAdmission}, {QStringLiteral("TEXT"), longText}});
        exec(QStringLiteral("INSERT INTO HIS_PHICMEDABSTRACT (HOSPRECID, BRIEFHISTORY, MEDICATION) VALUES (:ID, :A, :B)"),
             {{QStringLiteral("ID"), kAdmission}, {QStringLiteral("A"), longText.left(1900)},
              {QStringLiteral("B"), longText.repeated(2)}});
        exec(QStringLiteral("INSERT INTO HIS_PHICPCR (HOSPRECID, PASTMEDHISTORY, NOI) VALUES (:ID, :A, 'FELL')"),
             {{QStringLiteral("ID"), kAdmission}, {QStringLiteral("A"), longText}});
        exec(QStringLiteral("INSERT INTO HIS_PHICOB (HOSPRECID, HISTORYOFPRESENTILLNESS, YEAR1) VALUES (:ID, 'LABOR', 2020)"),
             {{QStringLiteral("ID"), kAdmission}});
        exec(QStringLiteral("INSERT INTO HIS_PHICCF3 (HOSPRECID, IPC, OB_A, MEDRISK_K) VALUES (:ID, :AT, 'Y', 'Y')"),
             {{QStringLiteral("ID"), kAdmission}, {QStringLiteral("AT"), admitted}});
        exec(QStringLiteral("INSERT INTO HIS_REFFERALFORM (HOSPRECID, PIREFERRALREASON) VALUES (:ID, :TEXT)"),
             {{QStringLiteral("ID"), kAdmission}, {QStringLiteral("TEXT"), longText}});
        exec(QStringLiteral("INSERT INTO HIS_REFFERALLETTER (HOSPRECID, COURSEINTHEWARD, PLANS) VALUES (:ID, :TEXT, :TEXT)"),
             {{QStringLiteral("ID"), kAdmission}, {QStringLiteral("TEXT"), longText}});
        // Twelve diagnosis rows with distinct codes, A41.0 to A41.11.
        for (int i = 0; i < 12; ++i)
            exec(QStringLiteral("INSERT INTO HIS_ICDRECORD (HOSPITALRECORDID, CODE, DESCRIPTION, CANCELLED) "
                                "VALUES (:ID, :CODE, 'SEPSIS DUE TO AN UNSPECIFIED ORGANISM', 'N')"),
                 {{QStringLiteral("ID"), kAdmission}, {QStringLiteral("CODE"), QStringLiteral("A41.%1").arg(i)}});
        exec(QStringLiteral("INSERT INTO HIS_PHICCF4 (HOSPITALRECORDID, FEVER, CHESTEN, SYSTOLIC, DIALOTIC, "
                            "CF4POSTED) VALUES (:ID, 'Y', 'Y', '100', '60', 'Y')"),
             {{QStringLiteral("ID"), kAdmission}});
        // Each order text is repeated 1, 2 or 3 times by i % 3, so the order rows differ in
        // height.
        for (int i = 0; i < 200; ++i)
            exec(QStringLiteral("INSERT INTO HIS_DOCTORSORDER (HOSPITALRECNO, DATEORDERED, DOCTORSORDER, VALIDATE, "
                                "CANCELLED) VALUES (:ID, :AT, :TEXT, 'Y', 'N')"),
                 {{QStringLiteral("ID"), kAdmission}, {QStringLiteral("AT"), admitted.addSecs(i * 4 * 3600)},
                  {QStringLiteral("TEXT"), QStringLiteral("CONTINUE IV ANTIBIOTICS AND MONITOR VITAL SIGNS EVERY "
                                                          "4 HOURS; REPEAT CBC AND SERUM ELECTROLYTES. ")
                                               .repeated(1 + i % 3)}});
        // Quantities cycle from 1 to 12 by 1 + i % 12.
        for (int i = 0; i < 100; ++i)
            exec(QStringLiteral("INSERT INTO HIS_PHICDRUGS (HOSPID, DRUGCODE, GENERIC, FORM, QTY, COST, DOSSAGE, "
                                "FREQNAME, ROUTENAME, CANCELLED) VALUES (:ID, 'B', :NAME, 'VIAL', :QTY, 125.5, "
                                "'1 G', 'Q8H', 'IV', 'N')"),
                 {{QStringLiteral("ID"), kAdmission}, {QStringLiteral("NAME"), QStringLiteral("GENERIC MEDICINE %1").arg(i)},
                  {QStringLiteral("QTY"), 1 + i % 12}});
    }

    // The sheets of a printed document with their backgrounds and nothing on them.
    qor::report::Report bareSheets(const qor::report::ReportDocument& doc, const QString& templateName)
    {
        // Only the template's name, its background folder and its page backgrounds are kept. The
        // bare template gets one page per printed page, with the same size, so the bare run and
        // the full run have the same page count.
        const qor::report::TemplateDef& source = report->frp(templateName).definition();
        qor::report::TemplateDef bare;
        bare.name = source.name;
        bare.backgroundDir = source.backgroundDir;
        for (int i = 0; i < doc.pageCount(); ++i) {
            qor::report::PageDef page;
            page.name = QStringLiteral("sheet%1").arg(i + 1);
            page.size = doc.pageSizeMm(i);
            // A continuation page keeps the PageDef default; only a page that starts a template
            // page takes that page's background.
            if (!doc.page(i).continuation)
                page.background = source.pages[doc.page(i).templatePage].background;
            bare.pages << page;
        }
        return qor::report::Report(bare);
    }

    // Every benchmark writes to the same path in the temporary folder.
    void write(const qor::report::ReportDocument& doc) { qor::report::exportPdf(doc, dir.filePath(QStringLiteral("b.pdf"))); }

    template <typename Fn>
    static double secondsPerPdf(Fn fn, int runs)
    {
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            QElapsedTimer t;
            t.start();
            fn();
            times.push_back(t.nsecsElapsed() / 1e9);
        }
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    }

    // Another document of the stay, prepared once, and the time per page of its empty form.
    struct Form {
        qor::report::ReportDocument full;
        double baseline = 0; // seconds per page
    };
    // Prepares a document the first time it is asked for and caches it by number. The admission is
    // reopened first because document preparation reads the open admission.
    Form& form(int document)
    {
        auto& slot = forms[document];
        if (!slot) {
            slot = std::make_unique<Form>();
            qor::forms::openStoredAdmission(*dm, kAdmission);
            slot->full = *report->document(document, kAdmission);
            const qor::report::Report& form = report->frp(Tf_Report::templateName(document));
            const qor::report::ReportDocument empty = form.run(qor::report::MemoryReportData());
            // The median time to write the template with empty data, divided by that empty run's
            // page count, gives seconds per page.
            slot->baseline = secondsPerPdf([&] { write(form.run(qor::report::MemoryReportData())); }, 20)
                / empty.pageCount();
        }
        return *slot;
    }
    std::map<int, std::unique_ptr<Form>> forms;

    qor::test::TestDb db;
    std::unique_ptr<Tdm_1> dm;
    std::unique_ptr<Tf_Report> report;
    qor::report::ReportDocument full;
    qor::report::Report backgroundsOnly{qor::report::TemplateDef{}};
    double baseline = 0;
    QTemporaryDir dir;
};

Hospital& hospital()
{
    // Built by the first benchmark that calls it and kept for the rest of the process. Every
    // benchmark calls it before starting its timer, so setup never falls inside a timed loop.
    static Hospital h;
    return h;
}

template <typename Fn>
void measure(benchmark::State& state, Fn fn)
{
    Hospital& h = hospital();
    QElapsedTimer t;
    t.start();
    // The timer spans every iteration. Seconds per PDF, divided by the baseline, give the ratio:
    // 0.12 s per PDF over a 0.04 s baseline gives 3.
    for (auto _ : state)
        fn(h);
    // For each of the three CF4 benchmarks, this is the page count of the fully prepared CF4,
    // including the backgrounds-only one.
    state.counters["pages"] = h.full.pageCount();
    state.counters["x_backgrounds"] = t.nsecsElapsed() / 1e9 / double(state.iterations()) / h.baseline;
}

void BM_BackgroundsOnly(benchmark::State& state)
{
    // Times exactly the work the baseline times, so its x_backgrounds compares the baseline with
    // itself.
    measure(state, [](Hospital& h) { h.write(h.backgroundsOnly.run(qor::report::MemoryReportData())); });
}

// Laying out and writing an already prepared print.
void BM_Cf4Render(benchmark::State& state)
{
    measure(state, [](Hospital& h) { h.write(h.report->frp(QStringLiteral("frp_CF4")).run(h.report->reportData())); });
}

// What the Print button does once the admission is open: prepare, lay out, write.
void BM_Cf4PrepareAndRender(benchmark::State& state)
{
    // Prepares document 1 again on every iteration, so preparation is part of the time.
    measure(state, [](Hospital& h) { h.write(*h.report->document(1, kAdmission)); });
}

// Laying out and writing another document, prepared as its Print button prepares it.
void BM_Render(benchmark::State& state, int document)
{
    Hospital& h = hospital();
    Hospital::Form& f = h.form(document);
    const QString name = Tf_Report::templateName(document);
    QElapsedTimer t;
    t.start();
    for (auto _ : state)
        h.write(h.report->frp(name).run(h.report->reportData()));
    state.counters["pages"] = f.full.pageCount();
    // The time per PDF is divided by the page count first because the form's baseline is per page.
    // For example, 0.5 s for 10 pages over 0.01 s per page gives 5.
    state.counters["x_backgrounds"] = t.nsecsElapsed() / 1e9 / double(state.iterations()) / f.full.pageCount() / f.baseline;
}

BENCHMARK(BM_BackgroundsOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cf4Render)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cf4PrepareAndRender)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless a platform has already been chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Documents 2 to 8 are registered at run time, each named BM_Render/ plus its document name
    // from Tf_Report.
    for (int document = 2; document <= 8; ++document)
        benchmark::RegisterBenchmark(("BM_Render/" + Tf_Report::documentName(document).toStdString()).c_str(),
                                     BM_Render, document)
            ->Unit(benchmark::kMillisecond);
    // QApplication exists before any benchmark runs because the benchmarks build forms and
    // reports.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
