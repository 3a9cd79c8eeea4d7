// The ICD browser's search over a full ICD-10 list (15,000 codes), typed one character at a
// time, by code and by title: through the data module against the same statements straight
// through the driver, and with the browser's list redrawn after each search. The database
// is made once and kept (QOR_BENCH_ICD_DB, default /tmp); QOR_BENCH_PG (a libpq conninfo)
// runs the same on PostgreSQL.
#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "HisDb.h"
#include "Tf_brwICD.h"
#include "dm1/Diagnoses.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTableView>
#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Uses the SQLite file path from QOR_BENCH_ICD_DB, or the fixed file under /tmp when that variable
// is unset or empty.
QString sqlitePath()
{
    const QByteArray env = qgetenv("QOR_BENCH_ICD_DB");
    return env.isEmpty() ? QStringLiteral("/tmp/qor-bench-icd.sqlite") : QString::fromLocal8Bit(env);
}

// Empty when unset, and empty selects SQLite.
QString pgConnInfo() { return QString::fromLocal8Bit(qgetenv("QOR_BENCH_PG")); }

// conninfo "host=... port=... user=... dbname=..." as connection settings.
qor::ConnectionSettings pgSettings(const QString& conninfo)
{
    qor::ConnectionSettings s;
    s.engine = qor::Engine::Postgres;
    QString host = QStringLiteral("127.0.0.1"), port;
    for (const QString& part : conninfo.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0), value = part.section(QLatin1Char('='), 1);
        if (key == QLatin1String("host"))
            host = value;
        else if (key == QLatin1String("port"))
            port = value;
        else if (key == QLatin1String("user"))
            s.user = value;
        else if (key == QLatin1String("password"))
            s.password = value;
        else if (key == QLatin1String("dbname"))
            s.database = value;
    }
    // Without a port, the server is the host alone.
    s.server = port.isEmpty() ? host : host + QLatin1Char(':') + port;
    return s;
}

qor::ConnectionSettings ensureDatabase()
{
    // The schema and demo data are created only when the SQLite file did not exist or the
    // PostgreSQL probe fails. The ICD list is topped up in both cases.
    const QString conninfo = pgConnInfo();
    const QString name = QStringLiteral("bench-create");
    qor::ConnectionSettings settings;
    {
        // The connection lives inside this block, so it is destroyed before removeDatabase runs;
        // Qt warns if a connection is removed while still in use.
        QSqlDatabase db;
        if (conninfo.isEmpty()) {
            settings.engine = qor::Engine::Sqlite;
            settings.database = sqlitePath();
            // Checked before opening, because opening may create the file.
            const bool exists = QFileInfo::exists(settings.database);
            db = qor::hisdb::openSqlite(settings.database, name);
            if (!exists) {
                std::fprintf(stderr, "Creating %s ...\n", qPrintable(settings.database));
                qor::hisdb::createSchema(db, qor::Engine::Sqlite);
                qor::hisdb::seedDemo(db, qor::Engine::Sqlite, QDate::currentDate());
            }
        } else {
            settings = pgSettings(conninfo);
            db = qor::hisdb::openPostgres(conninfo, name, true);
            QSqlQuery probe(db);
            // A statement that can return no rows still fails when the table does not exist.
            if (!probe.exec(QStringLiteral("SELECT 1 FROM HIS_ICDCODE WHERE 1 = 0"))) {
                std::fprintf(stderr, "Creating the schema in %s ...\n", qPrintable(conninfo));
                qor::hisdb::createSchema(db, qor::Engine::Postgres);
                qor::hisdb::seedDemo(db, qor::Engine::Postgres, QDate::currentDate());
            }
        }
        qor::hisdb::addIcdList(db, settings.engine); // fills up to the full size; nothing when full
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return settings;
}

struct Fixture {
    // Sets the globals dm_1 and f_brwICD that the benchmarks use. The browser is shown at a fixed
    // size with its filter on the first entry, and events are processed once so it is laid out
    // before any timing.
    Fixture()
    {
        const qor::ConnectionSettings s = ensureDatabase();
        dm_1 = new Tdm_1;
        dm_1->db_1.open(s);
        raw.open(s);
        f_brwICD = new Tf_brwICD;
        f_brwICD->resize(630, 400);
        f_brwICD->show();
        qor::findByAccessibleName<QComboBox>(f_brwICD, QStringLiteral("Filter"))->setCurrentIndex(0);
        QApplication::processEvents();
    }
    // A second connection, separate from the data module's, used by the raw-driver benchmarks.
    qor::Database raw{QStringLiteral("bench-raw")};
};

Fixture& fixture()
{
    // main deletes f_brwICD and dm_1 after all runs; this static keeps only the raw connection.
    static Fixture f;
    return f;
}

// "J18.9" typed: J, J1, J18, J18., J18.9
QStringList typed(const char* text)
{
    QStringList steps;
    const QString whole = QLatin1String(text);
    for (int n = 1; n <= whole.size(); ++n)
        steps << whole.left(n);
    return steps;
}

const QStringList& typedCode()
{
    static const QStringList s = typed("J18.9");
    return s;
}

const QStringList& typedTitle()
{
    static const QStringList s = typed("PNEUMONIA");
    return s;
}

// The condition for one mode and text, as built by the functions named for code and title
// searches.
qor::Condition condition(qor::IcdSearchMode mode, const QString& text)
{
    return mode == qor::IcdSearchMode::Code ? qor::conditions::icdCodeLike(text)
                                            : qor::conditions::icdDescriptionLike(text);
}

void throughDataModule(benchmark::State& state, qor::IcdSearchMode mode, const QStringList& steps)
{
    fixture();
    int rows = 0;
    for (auto _ : state) {
        // rows is reset on each iteration, so the counter holds the total over all prefixes of the
        // last pass.
        rows = 0;
        for (const QString& text : steps) {
            qor::searchIcdCodes(*dm_1, mode, text);
            rows += dm_1->brw_icdcode.recordCount();
        }
    }
    state.counters["rows"] = rows;
}

// The same statements, every value read once, nothing else.
void straightThroughDriver(benchmark::State& state, qor::IcdSearchMode mode, const QStringList& steps)
{
    Fixture& f = fixture();
    // Copies the browse statement's lines once. Each search then replaces only the condition line
    // and joins the lines with newlines.
    QStringList lines = dm_1->brw_icdcode.lines();
    const int at = dm_1->brw_icdcode.conditionLine();
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString& text : steps) {
            const qor::Condition c = condition(mode, text);
            lines[at] = c.text;
            // The parameters travel with the condition, so for each prefix only the condition line
            // and its values change.
            QSqlQuery q = f.raw.exec(lines.join(QLatin1Char('\n')), c.params);
            const int columns = q.record().count();
            while (q.next()) {
                ++rows;
                // Every value is read and passed to DoNotOptimize, so reading the results cannot
                // be optimized away.
                for (int i = 0; i < columns; ++i)
                    benchmark::DoNotOptimize(q.value(i));
            }
        }
    }
    state.counters["rows"] = rows;
}

// The browser's own search, its list redrawn after every character.
void browserRedrawn(benchmark::State& state, qor::IcdSearchMode mode, const QStringList& steps)
{
    fixture();
    // The filter's index is the mode's enum value, so the combo's entries have to follow
    // IcdSearchMode's order.
    qor::findByAccessibleName<QComboBox>(f_brwICD, QStringLiteral("Filter"))->setCurrentIndex(static_cast<int>(mode));
    QWidget* viewport = qor::findByAccessibleName<qor::DatasetGrid>(f_brwICD, QStringLiteral("ICD Codes"))->view()->viewport();
    int rows = 0;
    for (auto _ : state) {
        rows = 0;
        for (const QString& text : steps) {
            f_brwICD->search(text);
            // processEvents lets the grid take in the new rows, and repaint draws the viewport at
            // once, so painting is inside the timed loop.
            QApplication::processEvents();
            viewport->repaint();
            rows += dm_1->brw_icdcode.recordCount();
        }
    }
    state.counters["rows"] = rows;
}

void BM_IcdCode_Typed(benchmark::State& s) { throughDataModule(s, qor::IcdSearchMode::Code, typedCode()); }
void BM_IcdCode_Typed_RawSql(benchmark::State& s) { straightThroughDriver(s, qor::IcdSearchMode::Code, typedCode()); }
void BM_IcdCode_Typed_Redrawn(benchmark::State& s) { browserRedrawn(s, qor::IcdSearchMode::Code, typedCode()); }
void BM_IcdTitle_Typed(benchmark::State& s) { throughDataModule(s, qor::IcdSearchMode::Description, typedTitle()); }
void BM_IcdTitle_Typed_RawSql(benchmark::State& s)
{
    straightThroughDriver(s, qor::IcdSearchMode::Description, typedTitle());
}
void BM_IcdTitle_Typed_Redrawn(benchmark::State& s)
{
    browserRedrawn(s, qor::IcdSearchMode::Description, typedTitle());
}
// An empty search lists every live code.
void BM_IcdAll(benchmark::State& s) { throughDataModule(s, qor::IcdSearchMode::Code, {QString()}); }
// A single empty prefix, so each iteration is one search for every live code.
void BM_IcdAll_RawSql(benchmark::State& s) { straightThroughDriver(s, qor::IcdSearchMode::Code, {QString()}); }
void BM_IcdAll_Redrawn(benchmark::State& s) { browserRedrawn(s, qor::IcdSearchMode::Code, {QString()}); }

BENCHMARK(BM_IcdCode_Typed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcdCode_Typed_RawSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcdCode_Typed_Redrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcdTitle_Typed)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcdTitle_Typed_RawSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcdTitle_Typed_Redrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcdAll)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcdAll_RawSql)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IcdAll_Redrawn)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Uses the offscreen platform unless a platform has already been chosen; the browser is shown
    // even without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The fixture's browser and data module are deleted only after every benchmark has run.
    delete f_brwICD;
    delete dm_1;
    return 0;
}
