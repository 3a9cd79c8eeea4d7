// The patient-list search on a hospital of a million admissions over ten years, in both
// modes over the default date range, against the same two statements run straight through
// the driver. The database is made once and kept (QOR_BENCH_DB, default /tmp).
#include "dm1/Tdm_1.h"
#include "HisDb.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

QString benchDbPath()
{
    const QByteArray env = qgetenv("QOR_BENCH_DB");
    return env.isEmpty() ? QStringLiteral("/tmp/qor-bench-1m.sqlite") : QString::fromLocal8Bit(env);
}

int benchAdmissions()
{
    const QByteArray env = qgetenv("QOR_BENCH_ADMISSIONS");
    return env.isEmpty() ? 1000000 : env.toInt();
}

void ensureDatabase()
{
    const QString path = benchDbPath();
    if (QFileInfo::exists(path))
        return;
    std::fprintf(stderr, "Creating %d synthetic admissions in %s ...\n", benchAdmissions(), qPrintable(path));
    {
        QSqlDatabase db = qor::hisdb::openSqlite(path, QStringLiteral("bench-create"));
        qor::hisdb::createSchema(db, qor::Engine::Sqlite);
        qor::hisdb::addSynthetic(db, qor::Engine::Sqlite, benchAdmissions(), QDate::currentDate());
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-create"));
}

// The default range of the list: from the first day of the month 90 days back to the end of
// this month.
std::pair<QDate, QDate> defaultRange()
{
    const QDate today = QDate::currentDate();
    const QDate back = QDateTime::currentDateTime().addSecs(-2160 * 3600).date();
    return {QDate(back.year(), back.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())};
}

struct Fixture {
    Fixture()
    {
        ensureDatabase();
        dm_1 = new Tdm_1;
        qor::ConnectionSettings s;
        s.engine = qor::Engine::Sqlite;
        s.database = benchDbPath();
        dm_1->db_1.open(s);
        raw.open(s);
    }
    qor::Database raw{QStringLiteral("bench-raw")};
};

Fixture& fixture()
{
    static Fixture f;
    return f;
}

void searchThroughDataModule(benchmark::State& state, bool admitted)
{
    fixture();
    const auto [from, to] = defaultRange();
    int rows = 0;
    for (auto _ : state) {
        const qor::Condition hosp = dm_1->ipdListCondition(admitted, from, to, 0, QString(), QStringLiteral("HOSP"));
        dm_1->brw_RFAStatus.retarget(hosp.text, hosp.params);
        dm_1->resetCounters();
        const qor::Condition d = dm_1->ipdListCondition(admitted, from, to, 0, QString(), QStringLiteral("D"));
        dm_1->brw_IpdList.retarget(d.text, d.params);
        rows = dm_1->brw_IpdList.recordCount();
        benchmark::DoNotOptimize(dm_1->posted + dm_1->draft + dm_1->empty);
    }
    state.counters["rows"] = rows;
}

// The same two statements, every value read once, nothing else.
void searchStraightThroughDriver(benchmark::State& state, bool admitted)
{
    Fixture& f = fixture();
    const auto [from, to] = defaultRange();
    int rows = 0;
    for (auto _ : state) {
        const qor::Condition hosp = dm_1->ipdListCondition(admitted, from, to, 0, QString(), QStringLiteral("HOSP"));
        QStringList rfa = dm_1->brw_RFA.lines();
        rfa[3] = hosp.text;
        QSqlQuery q1 = f.raw.exec(rfa.join(QLatin1Char('\n')), hosp.params);
        const int cols1 = q1.record().count();
        while (q1.next())
            for (int c = 0; c < cols1; ++c)
                benchmark::DoNotOptimize(q1.value(c));
        const qor::Condition d = dm_1->ipdListCondition(admitted, from, to, 0, QString(), QStringLiteral("D"));
        QStringList list = dm_1->brw_IpdList.lines();
        list[3] = d.text;
        QSqlQuery q2 = f.raw.exec(list.join(QLatin1Char('\n')), d.params);
        rows = 0;
        const int cols2 = q2.record().count();
        while (q2.next()) {
            ++rows;
            for (int c = 0; c < cols2; ++c)
                benchmark::DoNotOptimize(q2.value(c));
        }
    }
    state.counters["rows"] = rows;
}

void BM_ListAdmitted(benchmark::State& s) { searchThroughDataModule(s, true); }
void BM_ListAdmitted_RawSql(benchmark::State& s) { searchStraightThroughDriver(s, true); }
void BM_ListDischarged(benchmark::State& s) { searchThroughDataModule(s, false); }
void BM_ListDischarged_RawSql(benchmark::State& s) { searchStraightThroughDriver(s, false); }

BENCHMARK(BM_ListAdmitted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListAdmitted_RawSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListDischarged)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListDischarged_RawSql)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
