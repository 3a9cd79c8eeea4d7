/*
 * Adds a chosen number of synthetic admissions to an existing SQLite or PostgreSQL database,
 * together with their clinical summaries, doctor's orders, pharmacy sales and returns. Each table
 * is filled by one set-based INSERT ... SELECT over a generated row source of numbers 1..N, so the
 * number of round trips does not grow with the count. Names and diagnoses are looked up in a
 * temporary word table. New IDs continue from each table's current maximum, which is read once
 * into a Volume before any insert, and each later step finds its own rows by those bases.
 * Everything runs in one transaction, which first seeds the demo reference data when it is
 * missing.
 */
#include "DbError.h"
#include "DemoReference.h"
#include "HisDb.h"
#include "RowWriter.h"

namespace qor::hisdb {

namespace {

// Ten years of admissions, newest last, so that ID order is admission order.
constexpr qint64 kSpanMinutes = 3650LL * 24 * 60;
// Window at the end of the span, 30 × 1440 = 43,200 minutes, in which one admission in sixteen is
// left without a discharge.
constexpr int kRecentDays = 30;

// State that every insert step shares: the engine for dialect choices, the new admission count,
// the span's start as text for the SQL date functions, and the largest ID already present in the
// admission, sale and return tables.
struct Volume {
    Engine engine;
    qint64 admissions;
    QString start; // the first moment of the span, ISO text
    qint64 baseAdmission, baseSale, baseReturn;
};

// Numbers 1..N as a row source named g(n).
QString numbers(Engine engine)
{
    // PostgreSQL uses generate_series and SQLite a recursive CTE; both forms read :count, so the
    // statement that uses them must bind it.
    if (engine == Engine::Postgres)
        return QStringLiteral("(SELECT n FROM generate_series(CAST(1 AS bigint), CAST(:count AS bigint)) AS s(n)) g");
    return QStringLiteral("(WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < :count) "
                          "SELECT n FROM s) g");
}

// PostgreSQL adds an interval to :start, and SQLite's datetime takes a '+N minutes' modifier built
// by concatenation; :start is bound as 'yyyy-MM-dd HH:mm:ss' text for both engines.
QString minutesAfterStart(Engine engine, const QString& minutes)
{
    if (engine == Engine::Postgres)
        return QStringLiteral("(CAST(:start AS timestamp) + (%1) * INTERVAL '1 minute')").arg(minutes);
    return QStringLiteral("datetime(:start, '+' || (%1) || ' minutes')").arg(minutes);
}

// Small vocabularies joined by position; temporary, so they leave no trace in the schema.
void createVocabularies(const SqlRunner& sql)
{
    // The word table's kinds are 0 for last names (32), 1 and 2 for male and female first names
    // (16 each) and 3 for diagnoses (8). The counts passed to word() must equal these sizes, or
    // the modulo can pick an index that has no row and the column gets null.
    const char* lastNames[] = {"DELA CRUZ", "SANTOS", "REYES", "GARCIA", "MENDOZA", "TORRES", "TOMAS",
                               "ANDRADA", "CASTILLO", "FLORES", "VILLANUEVA", "RAMOS", "CASTRO", "RIVERA",
                               "AQUINO", "NAVARRO", "SALAZAR", "MERCADO", "AGUILAR", "BAUTISTA", "DE LEON",
                               "PASCUAL", "GONZALES", "LOPEZ", "MACARAEG", "DIMAGIBA", "MALLARI", "SORIANO",
                               "CRUZ", "OCAMPO", "DOMINGO", "MANALO"};
    const char* maleNames[] = {"JUAN", "JOSE", "MARK ANTHONY", "JOHN PAUL", "RODRIGO", "EDGARDO", "ROMEO",
                               "ARNEL", "JERICHO", "CARLO", "DANILO", "RENATO", "MIGUEL", "ANGELO", "RICARDO",
                               "NOEL"};
    const char* femaleNames[] = {"MARIA", "ANA MARIE", "KRISTINE", "JOCELYN", "MARICEL", "ROSALIND", "LIZA",
                                 "CHERRY MAE", "ANGELICA", "GRACE", "LORNA", "MYLENE", "JENNIFER", "CAROLINA",
                                 "TERESITA", "REGINA"};
    const char* diagnoses[] = {"COMMUNITY ACQUIRED PNEUMONIA, MODERATE RISK", "ACUTE GASTROENTERITIS WITH MODERATE DEHYDRATION",
                               "DENGUE FEVER WITH WARNING SIGNS", "HYPERTENSIVE URGENCY", "URINARY TRACT INFECTION",
                               "BRONCHIAL ASTHMA IN ACUTE EXACERBATION", "ACUTE APPENDICITIS",
                               "TYPE 2 DIABETES MELLITUS, UNCONTROLLED"};
    sql.exec(QStringLiteral("CREATE TEMP TABLE syn_word (kind INTEGER, i INTEGER, word VARCHAR(60), PRIMARY KEY (kind, i))"));
    // One INSERT per word, 72 in all, which is small next to the set-based inserts that follow.
    const auto fill = [&](int kind, const char* const* words, int count) {
        for (int i = 0; i < count; ++i)
            sql.exec(QStringLiteral("INSERT INTO syn_word (kind, i, word) VALUES (:kind, :i, :word)"),
                     {{QStringLiteral(":kind"), kind}, {QStringLiteral(":i"), i},
                      {QStringLiteral(":word"), QLatin1String(words[i])}});
    };
    fill(0, lastNames, int(std::size(lastNames)));
    fill(1, maleNames, int(std::size(maleNames)));
    fill(2, femaleNames, int(std::size(femaleNames)));
    fill(3, diagnoses, int(std::size(diagnoses)));
}

// One word of a kind, picked by an expression over the row: a key look-up per row, whatever
// join order the planner would have chosen.
QString word(int kind, int count, const QString& by)
{
    // Example: word(0, 32, "t.n * 7") for n = 5 looks up kind 0 at i = 35 % 32 = 3. The expression
    // is wrapped in parentheses so the modulo applies to all of it.
    return QStringLiteral("(SELECT word FROM syn_word WHERE kind = %1 AND i = (%2) % %3)")
        .arg(kind).arg(by).arg(count);
}

void insertAdmissions(const SqlRunner& sql, const Volume& v)
{
    const Engine e = v.engine;
    // g.n numbers the new admissions; a = minutes after the start of the span, d = discharge
    // minute or null (older admissions all went home; a few recent ones are still in)
    const QString timing = QStringLiteral(
        "(SELECT n, a, CASE WHEN a + stay > :span THEN NULL "
        "WHEN a > :span - %1 AND n % 16 = 0 THEN NULL ELSE a + stay END AS d FROM "
        "(SELECT n, (n - 1) * :span / :count + (n * 37) % 60 AS a, (1 + n % 7) * 1440 + (n * 53) % 600 AS stay FROM %2) x) t")
                               .arg(kRecentDays * 1440).arg(numbers(e));
    // Worked example with :count = 2 and :span = 5,256,000 minutes: n = 1 gets a = 0 + 37 = 37 and
    // stay = 2 × 1440 + 53 = 2,933; n = 2 gets a = 2,628,000 + 74 % 60 = 2,628,014. Admissions
    // spread evenly over the span with a jitter under an hour. Every column is derived from t.n
    // alone, so a given count and base always give the same rows.
    sql.exec(QStringLiteral(
                 "INSERT INTO HIS_HOSPITALRECORD (ID, CASENO, LASTNAME, FIRSTNAME, MIDDLENAME, SEX, AGE, AGEYY, "
                 "OCCUPATION, NOSTREET, BARANGAY, CITY, PROVINCE, ZIPCODE, DATETIMEADMITTED, DATETIMEDISCHARGED, "
                 "ADMISSIONTYPE, ADMITINGDIAGNOSIS, PRINCIPALDIAGNOSIS, CHIEFCOMPLAINT, ATNDGPHYSNAME, NURSE, "
                 "DISPOSITIONID, PHICIDNO, PHICCLASSID, ROOMNAME, CANCELLED, CF4POSTED, CF4POSTEDBY, CF4POSTEDDATETIME) "
                 "SELECT :base + t.n, 'S' || CAST(:base + t.n AS VARCHAR(12)), %4, "
                 "CASE WHEN t.n % 2 = 0 THEN %5 ELSE %6 END, %7, "
                 "CASE WHEN t.n % 2 = 0 THEN 'MALE' ELSE 'FEMALE' END, CAST(t.n % 90 AS VARCHAR(4)), t.n % 90, "
                 "'FARMER', 'PUROK ' || CAST(1 + t.n % 7 AS VARCHAR(2)), 'POBLACION', 'SAN PABLO CITY', 'LAGUNA', '4000', "
                 "%1, CASE WHEN t.d IS NULL THEN NULL ELSE %2 END, 'ER', %8, "
                 "CASE WHEN t.d IS NULL THEN NULL ELSE %8 END, 'FEVER', 'DR. ANTONIO B. SANTOS', 'ELENA P. MAGBANUA, RN', "
                 "CASE WHEN t.d IS NULL THEN NULL ELSE 1 + t.n % 9 END, '01-' || CAST(100000000 + t.n AS VARCHAR(12)) || '-1', "
                 "1 + t.n % 13, 'WARD A-1', CASE WHEN t.n % 997 = 0 THEN 'Y' ELSE 'N' END, "
                 // every third admission has a posted summary once it went home
                 "CASE WHEN t.d IS NOT NULL AND t.n % 3 = 1 THEN 'Y' END, "
                 "CASE WHEN t.d IS NOT NULL AND t.n % 3 = 1 THEN 1 END, "
                 "CASE WHEN t.d IS NOT NULL AND t.n % 3 = 1 THEN %2 END "
                 "FROM %3")
                 .arg(minutesAfterStart(e, QStringLiteral("t.a")), minutesAfterStart(e, QStringLiteral("t.d")), timing,
                      word(0, 32, QStringLiteral("t.n * 7")), word(1, 16, QStringLiteral("t.n / 2")),
                      word(2, 16, QStringLiteral("t.n / 2")), word(0, 32, QStringLiteral("t.n * 11 + 5")),
                      word(3, 8, QStringLiteral("t.n"))),
             {{QStringLiteral(":base"), v.baseAdmission}, {QStringLiteral(":count"), v.admissions},
              {QStringLiteral(":span"), kSpanMinutes}, {QStringLiteral(":start"), v.start}});
}

void insertSummariesAndOrders(const SqlRunner& sql, const Volume& v)
{
    // Only this run's admissions match ID > :base. Here ID - base equals n from insertAdmissions,
    // so the offsets kept by % 3 <> 0 are 1 and 2. Offset 1 is exactly the set posted there once
    // discharged, so the summary copies that posted state and every other summary is a draft.
    const Params base{{QStringLiteral(":base"), v.baseAdmission}};
    // two thirds of the admissions have a summary: posted (mirrored above) or a draft
    sql.exec(QStringLiteral(
                 "INSERT INTO HIS_PHICCF4 (HOSPITALRECORDID, CREATEDBY, CREATEDDATETIME, HISTORYOFPRESENTILLNESS, "
                 "OBAPPLICABLE, GENAWAKE, HEENTEN, CHESTEN, CVSEN, ABDEN, GUEN, SKINEN, NEUROEN, SYSTOLIC, DIALOTIC, "
                 "SYSTOLICBP, DIASTOLICBP, VITALHR, VITALRR, VITALTEMP, CF4POSTED, CF4POSTEDBY, CF4POSTEDDATETIME) "
                 "SELECT ID, 2, DATETIMEADMITTED, ADMITINGDIAGNOSIS, CASE WHEN SEX = 'MALE' THEN 'Y' ELSE 'N' END, "
                 "'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', 'Y', '120', '80', '120', '80', '88', '20', '37.2', "
                 "CASE WHEN CF4POSTED = 'Y' THEN 'Y' ELSE 'N' END, CF4POSTEDBY, CF4POSTEDDATETIME "
                 "FROM HIS_HOSPITALRECORD WHERE ID > :base AND (ID - :base) % 3 <> 0"),
             base);
    // The cross join with a two-row table gives each new admission two orders. The k = 0 order is
    // always validated, and the k = 1 order only when the record was posted. An order is cancelled
    // when (ID + k) % 50 = 0.
    sql.exec(QStringLiteral(
                 "INSERT INTO HIS_DOCTORSORDER (HOSPITALRECNO, DATEORDERED, DOCTORSORDER, ORDERTYPE, ORDERREQUESTEDBY, "
                 "VALIDATE, ORDERVALIDATEBY, ORDERVALIDATEDDATETIME, STATUS, EXCLUDE, CANCELLED, CREATEDBY, CREATEDDATETIME) "
                 "SELECT h.ID, h.DATETIMEADMITTED, CASE WHEN k.k = 0 THEN 'ADMIT TO WARD; DIET AS TOLERATED' "
                 "ELSE 'LABS: CBC, URINALYSIS; PARACETAMOL 500 MG TAB EVERY 4 HOURS AS NEEDED' END, 'D', 1, "
                 "CASE WHEN h.CF4POSTED = 'Y' OR k.k = 0 THEN 'Y' ELSE 'N' END, 2, h.DATETIMEADMITTED, 'SAVED', 'N', "
                 "CASE WHEN (h.ID + k.k) % 50 = 0 THEN 'Y' ELSE 'N' END, 2, h.DATETIMEADMITTED "
                 "FROM HIS_HOSPITALRECORD h CROSS JOIN (SELECT 0 AS k UNION ALL SELECT 1) k WHERE h.ID > :base"),
             base);
}

// Each new admission gets one sale, with sale ID - baseSale equal to admission ID - baseAdmission.
// Each sale has three lines, k = 0..2, for item 1 + (s.ID + 5k) % items, an INV_DESCRIPTION ID
// that is shifted by demo::inventoryId(0) to give the stock ID. Example with 10 items and s.ID =
// 12: items 3, 8 and 3.
void insertPharmacy(const SqlRunner& sql, const Volume& v)
{
    const int items = int(std::size(demo::kStock)) - 1; // every medicine, not the supply
    sql.exec(QStringLiteral("INSERT INTO HIS_SALES (ID, REFID, SALESDATE, CANCELLED, TRANSTYPEID) "
                            "SELECT :sales + (ID - :base), ID, DATETIMEADMITTED, "
                            "CASE WHEN ID % 40 = 0 THEN 'Y' ELSE 'N' END, 1 + ID % 2 "
                            "FROM HIS_HOSPITALRECORD WHERE ID > :base"),
             {{QStringLiteral(":sales"), v.baseSale}, {QStringLiteral(":base"), v.baseAdmission}});
    sql.exec(QStringLiteral("INSERT INTO HIS_SALESDETAIL (HEADERID, ITEMINVID, DESCRIPTION, QTY, PRICE, AMOUNT, FREQ, FREQID, SOAID) "
                            "SELECT s.ID, %1 + d.ID, d.DESCRIPTION, 1 + (s.ID + k.k) % 10, d.PRICE1, "
                            "(1 + (s.ID + k.k) % 10) * d.PRICE1, 'TID', 3, 4 "
                            "FROM HIS_SALES s CROSS JOIN (SELECT 0 AS k UNION ALL SELECT 1 UNION ALL SELECT 2) k "
                            "JOIN INV_DESCRIPTION d ON d.ID = 1 + (s.ID + k.k * 5) % %2 WHERE s.ID > :sales")
                 .arg(demo::inventoryId(0)).arg(items),
             {{QStringLiteral(":sales"), v.baseSale}});
    // one admission in ten returns one of its medicines
    sql.exec(QStringLiteral("INSERT INTO HIS_SALESRETURN (ID, REFID, RETURNDATE, CANCELLED) "
                            "SELECT :returns + (ID - :base) / 10, ID, DATETIMEADMITTED, 'N' "
                            "FROM HIS_HOSPITALRECORD WHERE ID > :base AND (ID - :base) % 10 = 0"),
             {{QStringLiteral(":returns"), v.baseReturn}, {QStringLiteral(":base"), v.baseAdmission}});
    // Return IDs are the admission offset divided by ten, so offsets 10, 20 and 30 become
    // baseReturn + 1, + 2 and + 3 with no gaps. Each return has one line, for item 1 + s.ID %
    // items of the same admission's sale.
    sql.exec(QStringLiteral("INSERT INTO HIS_SALESRETURNDETAIL (HEADERID, ITEMINVID, QTY, PRICE, AMOUNT, SOAID) "
                            "SELECT r.ID, %1 + d.ID, 1, d.PRICE1, d.PRICE1, 4 FROM HIS_SALESRETURN r "
                            "JOIN HIS_SALES s ON s.REFID = r.REFID "
                            "JOIN INV_DESCRIPTION d ON d.ID = 1 + s.ID % %2 WHERE r.ID > :returns")
                 .arg(demo::inventoryId(0)).arg(items),
             {{QStringLiteral(":returns"), v.baseReturn}});
}

// COALESCE makes an empty table count as 0, so the first new row gets base + 1 = 1.
qint64 maxId(const SqlRunner& sql, const char* table)
{
    return sql.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM %1").arg(QLatin1String(table))).toLongLong();
}

} // namespace

void addSynthetic(QSqlDatabase& db, Engine engine, int admissions, const QDate& today)
{
    if (engine == Engine::MsSql)
        throw DbError(QStringLiteral("hisdb writes to SQLite or PostgreSQL only"));
    if (admissions < 1)
        throw DbError(QStringLiteral("The number of admissions must be 1 or more"));
    RowWriter w(db, engine);
    const SqlRunner& sql = w.sql();
    // The journal stays on: the file may already be someone's database, and an interrupted or
    // failed run must roll back to what was there.
    sql.inTransaction([&] {
        if (!demo::hasReference(sql))
            demo::seedReference(w, QDateTime(today.addYears(-11), QTime(8, 0)));
        // the span ends as the day begins, so nothing lies later than the moment of the run
        const QDateTime start = QDateTime(today, QTime(0, 0)).addSecs(-kSpanMinutes * 60);
        // The bases are read once, inside the transaction and before any insert, and each step
        // selects its rows by them; reading them again after insertAdmissions would miss the new
        // admissions.
        const Volume v{engine, admissions, start.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
                       maxId(sql, "HIS_HOSPITALRECORD"), maxId(sql, "HIS_SALES"), maxId(sql, "HIS_SALESRETURN")};
        createVocabularies(sql);
        insertAdmissions(sql, v);
        insertSummariesAndOrders(sql, v);
        insertPharmacy(sql, v);
        // CREATE TEMP TABLE has no IF NOT EXISTS, so the table is dropped here to let a later run
        // on the same connection create it again.
        sql.exec(QStringLiteral("DROP TABLE syn_word"));
        w.resyncIdentities();
    });
    // ANALYZE runs after the commit so that the planner's statistics include the new rows.
    sql.exec(QStringLiteral("ANALYZE"));
}

} // namespace qor::hisdb
