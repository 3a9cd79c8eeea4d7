// The medicine record of one heavily supplied admission (5,000 sale lines and 500 return
// lines over 300 items): generating it from the pharmacy against the same four aggregate
// statements run straight through the driver, and saving its lines against one multi-row
// INSERT of the same rows. A fresh SQLite file is made for the run.
#include "HisDb.h"
#include "dm1/MedicineGeneration.h"
#include "dm1/MedicineRecord.h"
#include "dm1/Tdm_1.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// Builds the benchmark database once: a SQLite file in a temporary directory holding the pharmacy
// load, whose admission id is kept, then opens the data module and a second, separate connection
// on it.
struct Fixture {
    Fixture()
    {
        const QString path = dir.filePath(QStringLiteral("pharmacy.sqlite"));
        {
            QSqlDatabase db = qor::hisdb::openSqlite(path, QStringLiteral("bench-create"));
            qor::hisdb::createSchema(db, qor::Engine::Sqlite);
            admission = qor::hisdb::addPharmacyLoad(db, qor::Engine::Sqlite, qor::hisdb::PharmacyLoad{},
                                                    QDate::currentDate());
            // The block ends the QSqlDatabase handle before removeDatabase, which Qt expects to be
            // called with no handle to that connection still alive.
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-create"));
        qor::ConnectionSettings s;
        s.engine = qor::Engine::Sqlite;
        s.database = path;
        // dm_1 is assigned only here, so each benchmark calls fixture() before touching dm_1, and
        // does so before its timed loop.
        dm_1 = new Tdm_1;
        dm_1->db_1.open(s);
        raw.open(s);
    }
    QTemporaryDir dir;
    qint64 admission = 0;
    // A named connection of its own, used by the raw benchmarks so their statements bypass the
    // data module.
    qor::Database raw{QStringLiteral("bench-raw")};
};

Fixture& fixture()
{
    // Function-local static: built on the first call, which each benchmark makes before timing
    // starts, so building the database is never timed.
    static Fixture f;
    return f;
}

void generateFresh(qint64 admission)
{
    // Emptying the lines table first makes every iteration generate the same full record from
    // nothing rather than on top of the last one.
    dm_1->tb_Drugs.open();
    dm_1->tb_Drugs.emptyTable();
    qor::generateMedicineRecord(*dm_1, admission);
}

void BM_GenerateMedicineRecord(benchmark::State& state)
{
    const qint64 admission = fixture().admission;
    for (auto _ : state)
        generateFresh(admission);
    // Reports the line count left by the final iteration.
    state.counters["lines"] = dm_1->tb_Drugs.recordCount();
}

// The four statements generation runs, every value read once, nothing else.
void BM_GenerateMedicineRecord_RawSql(benchmark::State& state)
{
    Fixture& f = fixture();
    // Each condition pairs with the query at the same index: coded and uncoded sales, then coded
    // and uncoded returns.
    const qor::Condition conditions[] = {
        qor::conditions::codedItemsSold(f.admission), qor::conditions::uncodedItemsSold(f.admission),
        qor::conditions::codedItemsReturned(f.admission), qor::conditions::uncodedItemsReturned(f.admission)};
    const qor::Query* queries[] = {&dm_1->brw_Items, &dm_1->brw_NoGeneric, &dm_1->brw_ReturnItems,
                                   &dm_1->brw_RetNoGeneric};
    QStringList statements;
    // Each statement is the query's own text with its condition line replaced by the admission's
    // condition, built once outside the timed loop.
    for (int i = 0; i < 4; ++i) {
        QStringList lines = queries[i]->lines();
        lines[queries[i]->conditionLine()] = conditions[i].text;
        statements << lines.join(QLatin1Char('\n'));
    }
    for (auto _ : state) {
        for (int i = 0; i < 4; ++i) {
            // The condition's parameters are bound at execution; DoNotOptimize keeps the reads of
            // values nothing uses.
            QSqlQuery q = f.raw.exec(statements[i], conditions[i].params);
            const int columns = q.record().count();
            while (q.next())
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(q.value(c));
        }
    }
}

void BM_SaveMedicineRecord(benchmark::State& state)
{
    const qint64 admission = fixture().admission;
    int written = 0;
    for (auto _ : state) {
        // Clearing the saved table and regenerating are paused, so only saveMedicineRecord's
        // writes are timed.
        state.PauseTiming();
        dm_1->db_1.exec(QStringLiteral("DELETE FROM HIS_PHICDRUGS"));
        generateFresh(admission);
        state.ResumeTiming();
        written = qor::saveMedicineRecord(*dm_1, admission, 1);
    }
    state.counters["lines"] = written;
}

// The same rows and columns as one INSERT with many VALUES, in one transaction.
void BM_SaveMedicineRecord_RawMultiRowInsert(benchmark::State& state)
{
    Fixture& f = fixture();
    // Generated once, since this benchmark times only the insert built from those lines.
    generateFresh(f.admission);
    const qor::MemTable& lines = dm_1->tb_Drugs;
    // Read in this order and bound to the columns below in the same order: QTY to QTY, DOSAGE to
    // DOSSAGE, FREQID to FREQUENCYID and so on.
    const char* fields[] = {"QTY", "DOSAGE", "FREQID", "ROUTEID", "FREQ", "ROUTE", "COST", "UNITDESCRIPTION",
                            "STRENGTHDESCRIPTION", "FORMDESCRIPTION", "PACKAGEDESCRIPTION", "DRUGCODE",
                            "GENERICDESCRIPTION", "DRUGDESCRIPTION", "INVID"};
    const QString columns = QStringLiteral("QTY, DOSSAGE, FREQUENCYID, ROUTEID, FREQNAME, ROUTENAME, COST, UNIT, "
                                           "STRENGTH, FORM, PACKAGE, DRUGCODE, GENERIC, DRUGDESCRIPTION, INVID, "
                                           "HOSPID, CANCELLED");
    QStringList rows;
    QVariantMap params;
    for (int r = 0; r < lines.recordCount(); ++r) {
        // Lines the check rejects are left out, so rows.size() counts only the lines that are
        // stored.
        if (!qor::isStorableDrugLine(lines.valueAt(r, QStringLiteral("DRUGCODE")).toString(),
                                     lines.valueAt(r, QStringLiteral("NOGENERIC")).toString()))
            continue;
        QStringList marks;
        for (const char* field : fields) {
            // Names come from the map's running size, so they never repeat: the first row binds p0
            // to p14, the second p15 to p29.
            const QString name = QStringLiteral("p%1").arg(params.size());
            params.insert(name, lines.valueAt(r, QLatin1String(field)));
            marks << QLatin1Char(':') + name;
        }
        // HOSPID takes the admission id as literal text and CANCELLED the literal 'N'.
        marks << QString::number(f.admission) << QStringLiteral("'N'");
        rows << QLatin1Char('(') + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    const QString sql = QStringLiteral("INSERT INTO HIS_PHICDRUGS (%1) VALUES %2").arg(columns, rows.join(QStringLiteral(", ")));
    for (auto _ : state) {
        state.PauseTiming();
        f.raw.exec(QStringLiteral("DELETE FROM HIS_PHICDRUGS"));
        state.ResumeTiming();
        QSqlDatabase db = f.raw.handle();
        // The single statement runs in one transaction, committed before the next iteration
        // deletes the rows untimed.
        db.transaction();
        f.raw.exec(sql, params);
        db.commit();
    }
    state.counters["lines"] = rows.size();
}

BENCHMARK(BM_GenerateMedicineRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateMedicineRecord_RawSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMedicineRecord)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveMedicineRecord_RawMultiRowInsert)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The Qt application object exists before any benchmark runs, and so before the fixture opens
    // its databases.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
