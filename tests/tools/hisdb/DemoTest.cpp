#include "HisDb.h"
#include "TestDb.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::test;

namespace {
const QDate kToday(2024, 3, 31);
}

class DemoOnEngine : public ::testing::TestWithParam<EngineCase> {
protected:
    void SetUp() override
    {
        testDb = std::make_unique<TestDb>(GetParam(), TestDb::Contents::Empty);
        db = testDb->connect(QStringLiteral("hisdb-demo-test"));
        QSqlDatabase handle = db->handle();
        hisdb::createSchema(handle, GetParam().engine);
        hisdb::seedDemo(handle, GetParam().engine, kToday);
    }
    int count(const QString& sql, const QVariantMap& params = {}) { return scalar(*db, sql, params).toInt(); }
    std::unique_ptr<TestDb> testDb;
    std::unique_ptr<Database> db;
};

TEST_P(DemoOnEngine, HospitalAndUsersCoverEveryRight)
{
    EXPECT_EQ(count("SELECT COUNT(*) FROM SYS_COMPANYLIST WHERE ID = 1 AND PHICACCREDITATIONNO = 'H12345678' "
                    "AND PHIC_REPRESENTATIVE <> '' AND CITY <> ''"), 1);
    struct Case { const char* login; const char* condition; };
    const Case cases[] = {
        {"ADMIN", "ADMINISTRATOR = 'Y' AND UNPOSTQOR = 'Y' AND PFID > 0 AND CANCELLED = 'N'"},
        {"DOCTOR", "PFID > 0 AND UNPOSTQOR = 'N' AND ADMINISTRATOR = 'N'"},
        {"RESIDENT", "PFID = 0"},
        {"NURSE", "PFID IS NULL AND PHARMACYACCESS = 'N'"},
        {"PHARMACY", "PHARMACYACCESS = 'Y' AND PFID IS NULL"},
        {"FORMER", "CANCELLED = 'Y'"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM USERADMIN WHERE LOGINNAME = :login AND %1")
                            .arg(QLatin1String(c.condition)), {{"login", QLatin1String(c.login)}}), 1) << c.login;
    // a physician with three professional-fee records on one admission
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT HOSPITALRECORDID FROM HIS_PFRECORD "
                    "GROUP BY HOSPITALRECORDID, PHYSICIANSLISTID HAVING COUNT(*) = 3) x"), 1);
}

TEST_P(DemoOnEngine, AdmissionsFillTheListsDefaultRangeInEveryState)
{
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_HOSPITALRECORD"), 40);
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_HOSPITALRECORD WHERE DATETIMEADMITTED < :from OR DATETIMEADMITTED > :to",
                    {{"from", "2024-01-01 00:00:00"}, {"to", "2024-03-31 23:59:59"}}), 0);
    EXPECT_GE(count("SELECT COUNT(*) FROM HIS_HOSPITALRECORD WHERE DATETIMEDISCHARGED IS NULL AND CANCELLED = 'N'"), 10);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT DISPOSITIONID) FROM HIS_HOSPITALRECORD WHERE DATETIMEDISCHARGED IS NOT NULL"), 9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_HOSPITALRECORD WHERE DISPOSITIONID = 2 AND (TRANSREASON IS NULL OR NAMEREFHCI IS NULL)"), 0);
    EXPECT_GE(count("SELECT COUNT(*) FROM HIS_HOSPITALRECORD WHERE LENGTH(ADMITINGDIAGNOSIS) > 108"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_HOSPITALRECORD WHERE CANCELLED = 'Y'"), 1);

    const QVariant admitted = scalar(*db, "SELECT DATETIMEADMITTED FROM HIS_HOSPITALRECORD WHERE ID = 1001");
    if (GetParam().engine == Engine::Sqlite)
        EXPECT_EQ(admitted.toString(), QStringLiteral("2024-03-31 00:15:00")); // ISO text, as the client reads it
    else
        EXPECT_EQ(admitted.toDateTime(), QDateTime(kToday, QTime(0, 15)));
}

TEST_P(DemoOnEngine, SummariesAreMissingDraftOrPostedAndPostingIsMirrored)
{
    const QString state = QStringLiteral(
        "SELECT COUNT(*) FROM HIS_HOSPITALRECORD H WHERE H.CANCELLED = 'N' AND %1");
    EXPECT_GE(count(state.arg("NOT EXISTS (SELECT 1 FROM HIS_PHICCF4 C WHERE C.HOSPITALRECORDID = H.ID)")), 5);
    EXPECT_GE(count(state.arg("EXISTS (SELECT 1 FROM HIS_PHICCF4 C WHERE C.HOSPITALRECORDID = H.ID AND C.CF4POSTED = 'Y')")), 5);
    EXPECT_GE(count(state.arg("EXISTS (SELECT 1 FROM HIS_PHICCF4 C WHERE C.HOSPITALRECORDID = H.ID "
                              "AND (C.CF4POSTED IS NULL OR C.CF4POSTED = 'N'))")), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_HOSPITALRECORD H WHERE H.CF4POSTED = 'Y' AND NOT EXISTS "
                    "(SELECT 1 FROM HIS_PHICCF4 C WHERE C.HOSPITALRECORDID = H.ID AND C.CF4POSTED = 'Y' "
                    "AND C.CF4POSTEDBY = H.CF4POSTEDBY AND C.CF4POSTEDDATETIME = H.CF4POSTEDDATETIME)"), 0);
    // the admission with two summary rows: the older row is the draft
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT HOSPITALRECORDID FROM HIS_PHICCF4 GROUP BY HOSPITALRECORDID "
                    "HAVING COUNT(*) = 2) x"), 1);
    EXPECT_EQ(scalar(*db, "SELECT CF4POSTED FROM HIS_PHICCF4 WHERE ID = (SELECT MIN(ID) FROM HIS_PHICCF4 WHERE "
                        "HOSPITALRECORDID IN (SELECT HOSPITALRECORDID FROM HIS_PHICCF4 GROUP BY HOSPITALRECORDID "
                        "HAVING COUNT(*) = 2))").toString().trimmed(), QStringLiteral("N"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE OBAPPLICABLE IS NULL OR GENAWAKE IS NULL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM HIS_DOCTORSORDER WHERE VALIDATE = 'N' AND CANCELLED = 'N'") > 0
                  && count("SELECT COUNT(*) FROM HIS_DOCTORSORDER WHERE VALIDATE = 'Y'") > 0
                  && count("SELECT COUNT(*) FROM HIS_DOCTORSORDER WHERE CANCELLED = 'Y'") > 0,
              true);
}

TEST_P(DemoOnEngine, PharmacyShowsEveryCaseOfTheMedicineRecord)
{
    const QString sold = QStringLiteral(
        "SELECT COUNT(*) FROM HIS_SALESDETAIL SD JOIN HIS_SALES S ON S.ID = SD.HEADERID "
        "JOIN INV_INVENTORY I ON I.ID = SD.ITEMINVID JOIN INV_DESCRIPTION D ON D.ID = I.INVDESCRIPTIONID "
        "WHERE S.REFID = 1014 AND %1");
    EXPECT_GE(count(sold.arg("D.MEDICINECODE IS NULL AND SD.SOAID = 4 AND S.CANCELLED = 'N'")), 2);
    EXPECT_EQ(count(sold.arg("D.ID = 1 AND S.CANCELLED = 'N' AND SD.PRICE <> 2.5")), 1);
    EXPECT_EQ(count(sold.arg("S.CANCELLED = 'Y'")), 1);
    EXPECT_EQ(count(sold.arg("SD.QTY = 0")), 1);
    const QString quantity = QStringLiteral("SELECT SUM(%1.QTY) FROM %2 %1 JOIN %3 H ON H.ID = %1.HEADERID "
                                            "WHERE H.REFID = 1014 AND H.CANCELLED = 'N' AND %1.ITEMINVID = 104");
    EXPECT_EQ(scalar(*db, quantity.arg("SD", "HIS_SALESDETAIL", "HIS_SALES")).toDouble(),
              scalar(*db, quantity.arg("RD", "HIS_SALESRETURNDETAIL", "HIS_SALESRETURN")).toDouble());
    EXPECT_GE(count("SELECT COUNT(*) FROM HIS_ICDCODE WHERE CANCELLED = 'N'"), 300);
    EXPECT_GE(count("SELECT COUNT(*) FROM INV_FREQUENCY WHERE CANCELLED = 'N' AND NAME <> ''"), 10);
    EXPECT_GE(count("SELECT COUNT(*) FROM LIB_MEDICINE M JOIN LIB_GENERIC G ON G.GENERICCODE = M.GENCODE"), 10);
}

TEST_P(DemoOnEngine, ServerAssignedKeysFollowTheSeededOnes)
{
    struct Case { const char* insert; const char* table; int seeded; };
    const Case cases[] = {
        {"INSERT INTO USERADMIN (LOGINNAME, CANCELLED) VALUES ('NEWUSER', 'N')", "USERADMIN", 7},
        {"INSERT INTO HIS_HOSPITALRECORD (LASTNAME, CANCELLED) VALUES ('NEW', 'N')", "HIS_HOSPITALRECORD", 1040},
        {"INSERT INTO INV_FREQUENCY (NAME, CANCELLED) VALUES ('Q2H', 'N')", "INV_FREQUENCY", 12},
    };
    for (const Case& c : cases) {
        QString error;
        ASSERT_TRUE(tryExec(*db, QLatin1String(c.insert), {}, &error)) << error.toStdString();
        EXPECT_EQ(scalar(*db, QStringLiteral("SELECT MAX(ID) FROM %1").arg(QLatin1String(c.table))).toInt(), c.seeded + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, DemoOnEngine, ::testing::ValuesIn(nativeEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
