// The patient list and the editor on a hospital of a million admissions over ten years, timed
// the way a user waits for them:
//   Window   the main window's search until the list is filled and painted (a real Tf_Main,
//            shown offscreen), in both modes over the default date range, with the longest
//            time meanwhile that the window could not answer (longest_stall_ms);
//   Data     the data module's search alone (the two statements into datasets);
//   Raw      the same two statements straight through the driver, every value read once;
//   Ratio    Data over Raw and Window over Raw, the three run back to back in each iteration;
//   Memory   what a Discharged search adds to the program's resident size, from the Admitted
//            list (run each alone, in a fresh process: --benchmark_filter=Memory/SQLite);
//   Open     opening one admission in the editor, with the statements it sends counted and
//            the time spent in them (in_statements_ms), against the same statements replayed
//            raw (OpenRaw).
// SQLite always (QOR_BENCH_DB, default /tmp/qor-bench-1m.sqlite, made once and kept);
// PostgreSQL too when QOR_TEST_PG names a server (database QOR_BENCH_PGDB, default
// qor_bench_1m, made once and kept). Ratio gives the targets directly: Raw, Data and Window
// interleaved in one loop, which a machine whose speed drifts cannot skew.
#include "AccessibleNames.h"
#include "AppWindows.h"
#include "DatasetGrid.h"
#include "HisDb.h"
#include "MessageRecorder.h"
#include "ScriptedModals.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

// The same file measures the program before the list search moved off the window (for the
// figures before and after): what the older program lacks is left out.
#if __has_include("dm1/HospitalListSearch.h")
#include "dm1/HospitalListSearch.h"
#define QOR_BENCH_LIST_SEARCH 1
#endif
#if __has_include("Tf_RFA.h")
#include "Tf_RFA.h"
#define QOR_BENCH_EDITOR 1
#endif

#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

int benchAdmissions()
{
    const QByteArray env = qgetenv("QOR_BENCH_ADMISSIONS");
    return env.isEmpty() ? 1000000 : env.toInt();
}

// ---------------------------------------------------------------------------------------
// The databases

QMap<QString, QString> pgConnInfo()
{
    QMap<QString, QString> m;
    for (const QString& part : QString::fromLocal8Bit(qgetenv("QOR_TEST_PG")).split(u' ', Qt::SkipEmptyParts)) {
        const int eq = part.indexOf(u'=');
        if (eq > 0)
            m.insert(part.left(eq), part.mid(eq + 1));
    }
    return m;
}

QString pgBenchDatabase()
{
    const QByteArray env = qgetenv("QOR_BENCH_PGDB");
    return env.isEmpty() ? QStringLiteral("qor_bench_1m") : QString::fromLocal8Bit(env);
}

qor::ConnectionSettings sqliteSettings()
{
    const QByteArray env = qgetenv("QOR_BENCH_DB");
    qor::ConnectionSettings s;
    s.engine = qor::Engine::Sqlite;
    s.database = env.isEmpty() ? QStringLiteral("/tmp/qor-bench-1m.sqlite") : QString::fromLocal8Bit(env);
    if (!QFileInfo::exists(s.database)) {
        std::fprintf(stderr, "Creating %d synthetic admissions in %s ...\n", benchAdmissions(), qPrintable(s.database));
        {
            QSqlDatabase db = qor::hisdb::openSqlite(s.database, QStringLiteral("bench-create"));
            qor::hisdb::createSchema(db, qor::Engine::Sqlite);
            qor::hisdb::addSynthetic(db, qor::Engine::Sqlite, benchAdmissions(), QDate::currentDate());
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("bench-create"));
    }
    return s;
}

std::optional<qor::ConnectionSettings> postgresSettings()
{
    if (qgetenv("QOR_TEST_PG").isEmpty())
        return std::nullopt;
    QMap<QString, QString> ci = pgConnInfo();
    ci.insert(QStringLiteral("dbname"), pgBenchDatabase());
    QStringList parts;
    for (auto it = ci.cbegin(); it != ci.cend(); ++it)
        parts << it.key() + u'=' + it.value();
    const QString conninfo = parts.join(u' ');
    {
        QSqlDatabase db = qor::hisdb::openPostgres(conninfo, QStringLiteral("bench-create"), true);
        QSqlQuery q(db);
        const bool made = q.exec(QStringLiteral("SELECT COUNT(*) FROM HIS_HOSPITALRECORD")) && q.next()
            && q.value(0).toInt() > 0;
        if (!made) {
            std::fprintf(stderr, "Creating %d synthetic admissions in PostgreSQL %s ...\n", benchAdmissions(),
                         qPrintable(pgBenchDatabase()));
            qor::hisdb::createSchema(db, qor::Engine::Postgres);
            qor::hisdb::addSynthetic(db, qor::Engine::Postgres, benchAdmissions(), QDate::currentDate());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("bench-create"));
    qor::ConnectionSettings s;
    s.engine = qor::Engine::Postgres;
    const QString port = ci.value(QStringLiteral("port"));
    s.server = ci.value(QStringLiteral("host"), QStringLiteral("127.0.0.1")) + (port.isEmpty() ? QString() : u':' + port);
    s.database = pgBenchDatabase();
    s.user = ci.value(QStringLiteral("user"));
    s.password = ci.value(QStringLiteral("password"));
    return s;
}

const qor::ConnectionSettings& engineSettings(qor::Engine engine)
{
    static const qor::ConnectionSettings sqlite = sqliteSettings();
    static const std::optional<qor::ConnectionSettings> postgres = postgresSettings();
    if (engine == qor::Engine::Postgres && postgres)
        return *postgres;
    return sqlite;
}

bool engineAvailable(qor::Engine engine)
{
    return engine == qor::Engine::Sqlite || !qgetenv("QOR_TEST_PG").isEmpty();
}

// The list's default range: from the first day of the month 90 days back to the end of this month.
std::pair<QDate, QDate> defaultRange()
{
    const QDate today = QDate::currentDate();
    const QDate back = QDateTime::currentDateTime().addSecs(-2160 * 3600).date();
    return {QDate(back.year(), back.month(), 1), QDate(today.year(), today.month(), today.daysInMonth())};
}

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    return 0;
}

// ---------------------------------------------------------------------------------------
// The program's windows, started as a user starts them: config.txt, sign-in, first search.

// Waits for a search that runs off the window; a window that searches in place is done.
template <typename W>
auto finishSearch(W* w, int) -> decltype(w->waitForSearch(), void())
{
    w->waitForSearch();
}
template <typename W>
void finishSearch(W*, long)
{
}

struct Program {
    Program()
    {
        QDir::setCurrent(dir.path());
        qor::app::createWindows();
        writeConfig(engineSettings(qor::Engine::Sqlite));
        modals.expect(QStringLiteral("f_Login"), [](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edit_username"))->setText(QStringLiteral("ADMIN"));
            auto* password = d.findChild<QLineEdit*>(QStringLiteral("edit_password"));
            password->setText(QStringLiteral("admin123"));
            QTest::keyClick(password, Qt::Key_Return);
        });
        f_Main->resize(1366, 768);
        f_Main->show();
        f_Main->FormShow();
        finishSearch(f_Main, 0);
        settle();
        current = qor::Engine::Sqlite;
    }
    ~Program() { qor::app::destroyWindows(); }

    void writeConfig(const qor::ConnectionSettings& s)
    {
        QFile f(dir.filePath(QStringLiteral("config.txt")));
        f.open(QIODevice::WriteOnly);
        f.write(QStringLiteral("driver: sqlite\nserver: \ndb: %1\n").arg(s.database).toLocal8Bit());
    }

    void use(qor::Engine engine)
    {
        if (engine == current)
            return;
        dm_1->db_1.open(engineSettings(engine));
        current = engine;
    }

    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    // One search, from the user's Enter to the rows painted: the window paints itself when
    // the events the new rows posted are handled, as it does for the user. Returns the
    // longest time the window could not answer (a timer ticking every millisecond meanwhile).
    static double searchAndPaint(bool discharged)
    {
        qor::findByAccessibleName<QRadioButton>(f_Main, discharged ? QStringLiteral("Discharged") : QStringLiteral("Admitted"))
            ->setChecked(true);
        QElapsedTimer clock;
        qint64 lastTick = 0, longest = 0;
        QTimer ticks;
        ticks.setInterval(1);
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = qMax(longest, now - lastTick);
            lastTick = now;
        });
        clock.start();
        ticks.start();
        f_Main->search(QString());
        finishSearch(f_Main, 0);
        QCoreApplication::processEvents();
        longest = qMax(longest, clock.nsecsElapsed() - lastTick);
        return longest / 1e6;
    }

    QTemporaryDir dir;
    qor::MessageRecorder messages;
    qor::ScriptedModals modals;
    qor::Engine current;
};

Program* running = nullptr; // the windows must go before the application object

Program& program()
{
    if (!running)
        running = new Program;
    return *running;
}

// ---------------------------------------------------------------------------------------
// Benchmarks

double median(QVector<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const int mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

void BM_Memory(benchmark::State& state, qor::Engine engine)
{
    if (!engineAvailable(engine)) {
        state.SkipWithError("QOR_TEST_PG is not set");
        return;
    }
    Program& p = program(); // starts with the default Admitted list shown
    p.use(engine);
    Program::searchAndPaint(false);
    Program::settle();
    long before = 0, after = 0;
    int rows = 0;
    for (auto _ : state) {
        before = residentKb();
        Program::searchAndPaint(true);
        Program::settle();
        after = residentKb();
        rows = dm_1->brw_IpdList.recordCount();
    }
    state.counters["rows"] = rows;
    state.counters["rss_before_MB"] = before / 1024.0;
    state.counters["rss_added_MB"] = (after - before) / 1024.0;
}

void BM_Window(benchmark::State& state, qor::Engine engine, bool discharged)
{
    if (!engineAvailable(engine)) {
        state.SkipWithError("QOR_TEST_PG is not set");
        return;
    }
    Program& p = program();
    p.use(engine);
    Program::searchAndPaint(discharged); // warm: the first search after a change of engine
    double stalled = 0;
    for (auto _ : state)
        stalled = qMax(stalled, Program::searchAndPaint(discharged));
    state.counters["rows"] = dm_1->brw_IpdList.recordCount();
    state.counters["longest_stall_ms"] = stalled;
}

// The statements of one list search as the list runs them.
std::pair<QString, QString> listStatements(const Tdm_1& dm, const qor::Condition& status, const qor::Condition& list,
                                           QVariantMap* statusParams, QVariantMap* listParams)
{
#ifdef QOR_BENCH_LIST_SEARCH
    QStringList statusLines = dm.brw_RFAStatus.lines();
#else
    QStringList statusLines = dm.brw_RFA.lines();
#endif
    statusLines[3] = status.text;
    QStringList listLines = dm.brw_IpdList.lines();
    listLines[3] = list.text;
    *statusParams = status.params;
    *listParams = list.params;
    return {statusLines.join(u'\n'), listLines.join(u'\n')};
}

// The list's two statements straight through the driver on a connection of their own, every
// value read once.
class RawSearch {
public:
    RawSearch(qor::Engine engine, bool discharged) : raw_(QStringLiteral("bench-raw"))
    {
        raw_.open(engineSettings(engine));
        const auto [from, to] = defaultRange();
        const qor::Condition status = qor::ipdListCondition(!discharged, from, to, 0, QString(),
                                                            QStringLiteral("HOSP"), raw_.dialect());
        const qor::Condition list = qor::ipdListCondition(!discharged, from, to, 0, QString(), QStringLiteral("D"),
                                                          raw_.dialect());
        Tdm_1* dm = dm_1;
        std::unique_ptr<Tdm_1> own;
        if (!dm) {
            own = std::make_unique<Tdm_1>();
            dm = own.get();
        }
        QVariantMap statusParams, listParams;
        const auto [statusSql, listSql] = listStatements(*dm, status, list, &statusParams, &listParams);
        statements_ = {{statusSql, statusParams}, {listSql, listParams}};
        // Warmed like the window: the first run on a new connection reads the file or plans anew.
        for (const auto& [sql, params] : statements_) {
            QSqlQuery q = raw_.exec(sql, params);
            while (q.next()) {
            }
        }
    }

    int run()
    {
        int rows = 0;
        for (const auto& [sql, params] : statements_) {
            QSqlQuery q = raw_.exec(sql, params);
            const int columns = q.record().count();
            rows = 0;
            while (q.next()) {
                ++rows;
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(q.value(c));
            }
        }
        return rows;
    }

private:
    qor::Database raw_;
    QVector<std::pair<QString, QVariantMap>> statements_;
};

void BM_Raw(benchmark::State& state, qor::Engine engine, bool discharged)
{
    if (!engineAvailable(engine)) {
        state.SkipWithError("QOR_TEST_PG is not set");
        return;
    }
    RawSearch raw(engine, discharged);
    int rows = 0;
    for (auto _ : state)
        rows = raw.run();
    state.counters["rows"] = rows;
}

#ifdef QOR_BENCH_LIST_SEARCH
// The data module's search alone, on a connection of its own.
class DataSearch {
public:
    DataSearch(qor::Engine engine, bool discharged) : db_(QStringLiteral("bench-data"))
    {
        db_.open(engineSettings(engine));
        search_.admitted = !discharged;
        std::tie(search_.from, search_.to) = defaultRange();
        search_.signedIn = true;
        qor::dm1::findList(db_, search_); // warmed like the window and the raw statements
    }

    qor::dm1::ListFound run()
    {
        qor::dm1::ListFound found = qor::dm1::findList(db_, search_);
        benchmark::DoNotOptimize(found.posted + found.draft + found.empty);
        return found;
    }

private:
    qor::Database db_;
    qor::dm1::ListSearch search_;
};

void BM_Data(benchmark::State& state, qor::Engine engine, bool discharged)
{
    if (!engineAvailable(engine)) {
        state.SkipWithError("QOR_TEST_PG is not set");
        return;
    }
    DataSearch data(engine, discharged);
    int rows = 0;
    for (auto _ : state) {
        qor::dm1::ListFound found = data.run();
        rows = found.list.size();
        // The list a search replaces is freed on the worker's thread after the new one shows:
        // not part of the wait.
        state.PauseTiming();
        found = {};
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

// The targets as ratios: each iteration runs the raw statements, the data module's search and
// the window's search back to back, so that a machine whose speed drifts between benchmarks
// (a shared virtual machine) slows all three alike. Reports the median of each ratio.
void BM_Ratio(benchmark::State& state, qor::Engine engine, bool discharged)
{
    if (!engineAvailable(engine)) {
        state.SkipWithError("QOR_TEST_PG is not set");
        return;
    }
    Program& p = program();
    p.use(engine);
    Program::searchAndPaint(discharged);
    RawSearch raw(engine, discharged);
    DataSearch data(engine, discharged);
    QVector<double> dataRatios, windowRatios;
    QElapsedTimer clock;
    for (auto _ : state) {
        clock.start();
        raw.run();
        const double rawNs = double(clock.nsecsElapsed());
        clock.start();
        qor::dm1::ListFound found = data.run();
        const double dataNs = double(clock.nsecsElapsed());
        found = {};
        clock.start();
        Program::searchAndPaint(discharged);
        const double windowNs = double(clock.nsecsElapsed());
        dataRatios << dataNs / rawNs;
        windowRatios << windowNs / rawNs;
    }
    state.counters["rows"] = dm_1->brw_IpdList.recordCount();
    state.counters["data_over_raw"] = median(dataRatios);
    state.counters["window_over_raw"] = median(windowRatios);
}
#endif

#ifdef QOR_BENCH_EDITOR
// An admission of the recent weeks with a summary: opening it updates, never inserts.
qint64 admissionToOpen(const qor::Database& db)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT MAX(HOSPITALRECORDID) FROM HIS_PHICCF4"));
    return q.next() ? q.value(0).toLongLong() : 0;
}

void openOnce(qint64 admission)
{
    qor::retarget(dm_1->brw_IpdList, qor::conditions::byId(admission));
    f_Main->ViewPatExecute();
}

void closeEditor()
{
    f_RFA->close();
    finishSearch(f_Main, 0);
    Program::settle();
}

struct Recorded {
    QString sql;
    QVariantMap params;
};

void BM_Open(benchmark::State& state, qor::Engine engine)
{
    if (!engineAvailable(engine)) {
        state.SkipWithError("QOR_TEST_PG is not set");
        return;
    }
    Program& p = program();
    p.use(engine);
    qor::findByAccessibleName<QRadioButton>(f_Main, QStringLiteral("Admitted"))->setChecked(true); // closing searches the list again: keep that short
    const qint64 admission = admissionToOpen(dm_1->db_1);
    openOnce(admission); // the first opening prepares what later ones reuse
    closeEditor();
    int statements = 0, roundTrips = 0;
    QVector<double> inStatements;
    for (auto _ : state) {
        state.PauseTiming();
        qor::retarget(dm_1->brw_IpdList, qor::conditions::byId(admission));
#ifdef QOR_BENCH_LIST_SEARCH
        const qor::StatementCounts before = dm_1->db_1.counts();
#endif
        state.ResumeTiming();
        f_Main->ViewPatExecute();
        state.PauseTiming();
#ifdef QOR_BENCH_LIST_SEARCH
        const qor::StatementCounts after = dm_1->db_1.counts();
        statements = after.executed - before.executed;
        roundTrips = after.roundTrips - before.roundTrips;
        inStatements << (after.nanoseconds - before.nanoseconds) / 1e6;
#endif
        closeEditor();
        state.ResumeTiming();
    }
    state.counters["statements"] = statements;
    state.counters["round_trips"] = roundTrips;
    // The part of the opening spent in the data layer, against OpenRaw; the rest is the window.
    state.counters["in_statements_ms"] = median(inStatements);
}

#ifdef QOR_BENCH_LIST_SEARCH
// The statements one opening sends, each prepared beforehand and then run and read in turn.
void BM_OpenRaw(benchmark::State& state, qor::Engine engine)
{
    if (!engineAvailable(engine)) {
        state.SkipWithError("QOR_TEST_PG is not set");
        return;
    }
    Program& p = program();
    p.use(engine);
    const qint64 admission = admissionToOpen(dm_1->db_1);
    QVector<Recorded> recorded;
    qor::retarget(dm_1->brw_IpdList, qor::conditions::byId(admission));
    dm_1->db_1.setStatementObserver(
        [&recorded](const QString& sql, const QVariantMap& params) { recorded.push_back({sql, params}); });
    f_Main->ViewPatExecute();
    dm_1->db_1.setStatementObserver({});
    closeEditor();

    qor::Database raw(QStringLiteral("bench-open-raw"));
    raw.open(engineSettings(engine));
    std::vector<std::unique_ptr<QSqlQuery>> prepared;
    for (const Recorded& r : recorded) {
        auto q = std::make_unique<QSqlQuery>(raw.handle());
        q->setForwardOnly(true);
        q->prepare(r.sql);
        prepared.push_back(std::move(q));
    }
    for (auto _ : state) {
        for (size_t i = 0; i < prepared.size(); ++i) {
            QSqlQuery& q = *prepared[i];
            for (auto it = recorded[int(i)].params.cbegin(); it != recorded[int(i)].params.cend(); ++it)
                q.bindValue(u':' + it.key(), raw.dialect().bindValue(it.value()));
            q.exec();
            const int columns = q.record().count();
            while (q.next())
                for (int c = 0; c < columns; ++c)
                    benchmark::DoNotOptimize(q.value(c));
            q.finish();
        }
    }
    state.counters["statements"] = int(recorded.size());
}
#endif
#endif

void registerAll()
{
    const std::pair<const char*, qor::Engine> engines[] = {{"SQLite", qor::Engine::Sqlite},
                                                           {"PostgreSQL", qor::Engine::Postgres}};
    for (const auto& [label, engine] : engines)
        benchmark::RegisterBenchmark((std::string("Memory/") + label + "/Discharged").c_str(), BM_Memory, engine)
            ->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
    for (const auto& [label, engine] : engines) {
        for (bool discharged : {false, true}) {
            const std::string suffix = std::string(label) + (discharged ? "/Discharged" : "/Admitted");
            benchmark::RegisterBenchmark(("Window/" + suffix).c_str(), BM_Window, engine, discharged)
                ->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
#ifdef QOR_BENCH_LIST_SEARCH
            benchmark::RegisterBenchmark(("Data/" + suffix).c_str(), BM_Data, engine, discharged)
                ->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
#endif
            benchmark::RegisterBenchmark(("Raw/" + suffix).c_str(), BM_Raw, engine, discharged)
                ->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
#ifdef QOR_BENCH_LIST_SEARCH
            benchmark::RegisterBenchmark(("Ratio/" + suffix).c_str(), BM_Ratio, engine, discharged)
                ->MinTime(3.0)->UseRealTime()->Unit(benchmark::kMillisecond);
#endif
        }
#ifdef QOR_BENCH_EDITOR
        benchmark::RegisterBenchmark((std::string("Open/") + label).c_str(), BM_Open, engine)
            ->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
#ifdef QOR_BENCH_LIST_SEARCH
        benchmark::RegisterBenchmark((std::string("OpenRaw/") + label).c_str(), BM_OpenRaw, engine)
            ->UseRealTime()->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
#endif
#endif
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qgetenv("QT_QPA_PLATFORM").isEmpty())
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    delete running;
    return 0;
}
