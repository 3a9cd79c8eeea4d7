// Opening, saving and stamping an admission's documents through the shared operations.
#include "DataModuleFixture.h"

#include "DbError.h"
#include "dm1/DocumentFill.h"
#include "TestSql.h"
#include "Transaction.h"

#include <QSqlQuery>

using namespace qor;
using namespace qor::test;
namespace c = qor::conditions;

class DocumentsOnEngine : public DataModuleOnEngine {
protected:
    void SetUp() override
    {
        DataModuleOnEngine::SetUp();
        // Company row 1 is the row that CalculatedFieldsOfStoredRows later updates and expects
        // companyRow to return.
        insert("SYS_COMPANYLIST", {{"ID", 1}, {"NAME", "TARLAC PROVINCIAL HOSPITAL"}});
        admissionId = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"CANCELLED", "N"}});
        otherAdmissionId = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "SANTOS"}, {"CANCELLED", "N"}});
        // activeUser is not cancelled and has PFID 5. cancelledUser is cancelled and has PFID 0.
        // So name lookups and the physician filter each have one user to show and one to skip.
        activeUser = insert("USERADMIN", {{"NAME", "DR. ANA REYES"}, {"CANCELLED", "N"}, {"PFID", 5}});
        cancelledUser = insert("USERADMIN", {{"NAME", "DR. BEN LIM"}, {"CANCELLED", "Y"}, {"PFID", 0}});
    }

    // As a document's save action writes it.
    void saveInTransaction(Query& query, const QString& keyColumn, qint64 admission)
    {
        // commit is reached only after saveAndReread returns, so a throwing save leaves the
        // transaction uncommitted.
        Transaction transaction(dm->db_1);
        saveAndReread(query, keyColumn, admission);
        transaction.commit();
    }

    int rowsIn(const QString& table)
    {
        // The table name is pasted into the SQL text, so only the literal names in these tests are
        // passed here.
        QSqlQuery q = dm->db_1.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table));
        q.next();
        return q.value(0).toInt();
    }

    qlonglong admissionId = 0, otherAdmissionId = 0, activeUser = 0, cancelledUser = 0;
};

TEST_P(DocumentsOnEngine, AdmissionWithoutDocumentStartsAnUnsavedRow)
{
    // An admission with no discharge summary opens as an empty dataset in Insert state, ready for
    // typing.
    openForAdmission(dm->qry_DisSum, "HOSPRECID", admissionId);
    EXPECT_EQ(dm->qry_DisSum.state(), Dataset::State::Insert);
    EXPECT_TRUE(dm->qry_DisSum.isEmpty());
    dm->qry_DisSum.setValue("BRIEFCLINICALHISTORY", "FEVER FOR 3 DAYS");
    // Retargeting to another admission before any save drops the typed row, and the count of 0
    // shows that nothing was written.
    retarget(dm->qry_DisSum, c::byAdmission("HOSPRECID", otherAdmissionId)); // leaving without a save
    EXPECT_EQ(rowsIn("HIS_PHICDISCHARGESUMMARY"), 0);
}

TEST_P(DocumentsOnEngine, SaveAndRereadContinuesOnTheStoredRowWithItsStamps)
{
    Query& dis = dm->qry_DisSum;
    openForAdmission(dis, "HOSPRECID", admissionId);
    dis.setValue("HOSPRECID", admissionId);
    dis.setValue("BRIEFCLINICALHISTORY", "FEVER FOR 3 DAYS");
    QDateTime before = dm->db_1.serverNow();
    // The lower bound loses its milliseconds. A before of 10:00:05.400 becomes 10:00:05, so a
    // creation time stored as 10:00:05 still passes the check.
    before = before.addMSecs(-before.time().msec()); // stored times may drop the milliseconds
    // stamp comes before the save. On a new row the test expects only the creator column to be
    // filled, with UPDATEDBYID left null.
    dm->stamp(dis, activeUser, stamps::createdById, stamps::updatedById);
    saveInTransaction(dis, "HOSPRECID", admissionId);
    const QDateTime after = dm->db_1.serverNow();

    ASSERT_EQ(dis.recordCount(), 1);
    // After saveAndReread the dataset holds the stored row again, in Edit state and with the ID
    // the database gave it, so the next save updates that row.
    EXPECT_EQ(dis.state(), Dataset::State::Edit);
    const qlonglong id = dis.value("ID").toLongLong();
    EXPECT_GT(id, 0);
    EXPECT_EQ(dis.value("CREATEDBYID").toLongLong(), activeUser);
    EXPECT_TRUE(dis.isNull("UPDATEDBYID"));
    const QDateTime created = dis.value("CREATEDDATETIME").toDateTime();
    EXPECT_GE(created, before); // the server's clock, read for the stamp
    EXPECT_LE(created, after);

    dis.setValue("PERTINENTLABFINDINGS", "CBC NORMAL");
    // The second stamp, by cancelledUser, sets only the updater. The creator stays activeUser, the
    // ID is kept and the table still has one row.
    dm->stamp(dis, cancelledUser, stamps::createdById, stamps::updatedById);
    saveInTransaction(dis, "HOSPRECID", admissionId);
    ASSERT_EQ(dis.recordCount(), 1);
    EXPECT_EQ(dis.value("ID").toLongLong(), id);
    EXPECT_EQ(dis.value("CREATEDBYID").toLongLong(), activeUser);
    EXPECT_EQ(dis.value("UPDATEDBYID").toLongLong(), cancelledUser);
    EXPECT_EQ(dis.text("PERTINENTLABFINDINGS"), "CBC NORMAL");
    EXPECT_EQ(rowsIn("HIS_PHICDISCHARGESUMMARY"), 1);
}

TEST_P(DocumentsOnEngine, AStampNamesThisSaveEvenWhenAnotherWorkstationStampedSince)
{
    Query& dis = dm->qry_DisSum;
    openForAdmission(dis, "HOSPRECID", admissionId);
    dis.setValue("HOSPRECID", admissionId);
    dm->stamp(dis, activeUser, stamps::createdById, stamps::updatedById);
    saveInTransaction(dis, "HOSPRECID", admissionId);
    dis.setValue("BRIEFCLINICALHISTORY", "FEVER FOR 3 DAYS");
    dm->stamp(dis, activeUser, stamps::createdById, stamps::updatedById);
    saveInTransaction(dis, "HOSPRECID", admissionId);

    // Another workstation saves meanwhile; this copy still holds activeUser as the updater.
    dm->db_1.exec(QStringLiteral("UPDATE HIS_PHICDISCHARGESUMMARY SET UPDATEDBYID = %1").arg(cancelledUser));
    // The dataset still holds activeUser as updater while the stored row holds cancelledUser.
    // Stamping activeUser again must still write it, even though it equals the dataset's old
    // value.
    dis.setValue("PERTINENTLABFINDINGS", "CBC NORMAL");
    dm->stamp(dis, activeUser, stamps::createdById, stamps::updatedById);
    saveInTransaction(dis, "HOSPRECID", admissionId);
    QSqlQuery stored = dm->db_1.exec(QStringLiteral("SELECT UPDATEDBYID FROM HIS_PHICDISCHARGESUMMARY"));
    ASSERT_TRUE(stored.next());
    EXPECT_EQ(stored.value(0).toLongLong(), activeUser);
}

TEST_P(DocumentsOnEngine, StampsNeedARowBeingEditedAndKeyColumnsAreChecked)
{
    retarget(dm->qry_OB, c::byAdmission("HOSPRECID", admissionId));
    // After retarget, qry_OB is browsing and not editing, so stamping it throws DbError.
    EXPECT_THROW(dm->stamp(dm->qry_OB, activeUser, stamps::created, stamps::updated), DbError);
    // A key column name carrying SQL text is refused with DbError while the condition is being
    // built.
    EXPECT_THROW(c::byAdmission("HOSPRECID = 1 OR 1", admissionId), DbError);
    openForAdmission(dm->qry_OB, "HOSPRECID", admissionId);
    dm->qry_OB.setValue("HOSPRECID", admissionId);
    // An unknown key column makes the save throw. The row count after it shows the check comes
    // before any write.
    EXPECT_THROW(saveInTransaction(dm->qry_OB, "NOT_A_KEY", admissionId), DbError);
    EXPECT_EQ(rowsIn("HIS_PHICOB"), 0); // refused before anything was written
}

TEST_P(DocumentsOnEngine, CreatorNameComesFromActiveUsersOnly)
{
    // CREATEDBYNAME is looked up through qry_User. Retargeted to users not cancelled, it names
    // activeUser but not cancelledUser, and once closed it names nobody.
    insert("HIS_PHICDISCHARGESUMMARY", {{"HOSPRECID", admissionId}, {"CREATEDBYID", cancelledUser}});
    insert("HIS_PHICDISCHARGESUMMARY", {{"HOSPRECID", otherAdmissionId}, {"CREATEDBYID", activeUser}});
    // HIS_PHICPCR gets HOSPRECID as a double and uses a creator column named CREATEDBY, yet its
    // name resolves the same way.
    insert("HIS_PHICPCR", {{"HOSPRECID", double(otherAdmissionId)}, {"CREATEDBY", activeUser}});

    retarget(dm->qry_User, c::notCancelled());
    openForAdmission(dm->qry_DisSum, "HOSPRECID", admissionId);
    EXPECT_EQ(dm->qry_DisSum.text("CREATEDBYNAME"), "");
    openForAdmission(dm->qry_DisSum, "HOSPRECID", otherAdmissionId);
    EXPECT_EQ(dm->qry_DisSum.text("CREATEDBYNAME"), "DR. ANA REYES");
    openForAdmission(dm->qry_PCR, "HOSPRECID", otherAdmissionId);
    EXPECT_EQ(dm->qry_PCR.text("CREATEDBYNAME"), "DR. ANA REYES");

    dm->qry_User.close();
    openForAdmission(dm->qry_DisSum, "HOSPRECID", otherAdmissionId);
    EXPECT_EQ(dm->qry_DisSum.text("CREATEDBYNAME"), "");
}

TEST_P(DocumentsOnEngine, AbstractDateIsItsCreationDateOrTheServersToday)
{
    openForAdmission(dm->qry_MedAbs, "HOSPRECID", admissionId);
    const QDate today = dm->serverNow().date();
    // With no stored abstract, DATE takes the date part of the data module's serverNow.
    EXPECT_EQ(dm->qry_MedAbs.value("DATE").toDate(), today);

    // An abstract created at 23:30 on 6 May 2023 shows 6 May, the date part of CREATEDDATETIME.
    insert("HIS_PHICMEDABSTRACT", {{"HOSPRECID", otherAdmissionId}, {"CREATEDDATETIME", at(2023, 5, 6, 23, 30)}});
    openForAdmission(dm->qry_MedAbs, "HOSPRECID", otherAdmissionId);
    EXPECT_EQ(dm->qry_MedAbs.value("DATE").toDate(), QDate(2023, 5, 6));
}

TEST_P(DocumentsOnEngine, RecordHolderConditionFindsOnlyAnotherUsersDraft)
{
    const qlonglong summaryId = insert("HIS_PHICCF4", {{"HOSPITALRECORDID", double(admissionId)},
                                                       {"RECORDHOLDERID", activeUser},
                                                       {"RECORDHOLDERNAME", "DR. ANA REYES"}});
    // activeUser holds the draft. Asking as cancelledUser finds it (1 row), while asking as its
    // own holder finds none.
    retarget(dm->qry_RecordHolder, c::heldByOtherUser(admissionId, cancelledUser));
    EXPECT_EQ(dm->qry_RecordHolder.recordCount(), 1);
    retarget(dm->qry_RecordHolder, c::heldByOtherUser(admissionId, activeUser));
    EXPECT_EQ(dm->qry_RecordHolder.recordCount(), 0);

    // Writing the stamp goes through the same editing query.
    retarget(dm->qry_RecordHolder, c::byAdmission("HOSPITALRECORDID", admissionId));
    // edit, stampWith and post change only the dataset; the holder reaches the table once
    // applyInTransaction applies the posted row.
    dm->qry_RecordHolder.edit();
    dm->stampWith(dm->qry_RecordHolder, cancelledUser, stamps::recordHolder);
    dm->qry_RecordHolder.post();
    qor::test::applyInTransaction(dm->qry_RecordHolder);
    // qry_RFA rereads the same HIS_PHICCF4 row by ID to confirm that the holder and a holder time
    // were written.
    retarget(dm->qry_RFA, c::byId(summaryId));
    EXPECT_EQ(dm->qry_RFA.value("RECORDHOLDERID").toLongLong(), cancelledUser);
    EXPECT_FALSE(dm->qry_RFA.isNull("RECORDHOLDERTIME"));

    dm->qry_RFA.edit();
    dm->qry_RFA.setValue("CF4POSTED", "Y");
    dm->qry_RFA.post();
    qor::test::applyInTransaction(dm->qry_RFA);
    // Once CF4POSTED is 'Y', heldByOtherUser no longer matches the row, while postedSummary does.
    retarget(dm->qry_RecordHolder, c::heldByOtherUser(admissionId, activeUser));
    EXPECT_EQ(dm->qry_RecordHolder.recordCount(), 0); // a posted summary is nobody's lock
    retarget(dm->qry_RFA, c::postedSummary(admissionId));
    EXPECT_EQ(dm->qry_RFA.recordCount(), 1);
}

TEST_P(DocumentsOnEngine, CalculatedFieldsOfStoredRows)
{
    insert("HIS_DISPOSITION", {{"ID", 6}, {"NAME", "IMPROVED"}});
    insert("SYS_COMPANYLIST", {{"ID", 2}, {"NAME", "ANOTHER"}});
    dm->db_1.exec("UPDATE SYS_COMPANYLIST SET PHICACCREDITATIONNO = :NO, NOSTREET = :ST, CITY = :CITY WHERE ID = 1",
                  {{"NO", "H12345678"}, {"ST", "Mc Arthur Hwy"}, {"CITY", "Tarlac City"}});
    const qlonglong patient = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "REYES"},
                                                            {"MIDDLENAME", "cruz"},
                                                            {"SEX", "FEMALE"},
                                                            {"BARANGAY", "San Roque"},
                                                            {"DATETIMEADMITTED", at(2024, 3, 7, 0, 15)},
                                                            {"DATETIMEDISCHARGED", at(2024, 3, 9, 13, 5)},
                                                            {"DISPOSITIONID", 6},
                                                            {"CANCELLED", "N"}});
    // Admitted 00:15 on 7 March and discharged 13:05 on 9 March. Expected: ADMH1 1 and ADMH2 2,
    // ADMAM "P", DISTIMEPM "01:05 PM", IMPROVED "P" from disposition 6, SEXF "P" from FEMALE, and
    // MI "c." from the middle name cruz.
    retarget(dm->brw_Patient, c::byAdmission("D.ID", patient));
    ASSERT_EQ(dm->brw_Patient.recordCount(), 1);
    EXPECT_EQ(dm->brw_Patient.value("ADMH1").toInt(), 1);
    EXPECT_EQ(dm->brw_Patient.value("ADMH2").toInt(), 2);
    EXPECT_EQ(dm->brw_Patient.text("ADMAM"), "P");
    EXPECT_EQ(dm->brw_Patient.text("DISTIMEPM"), "01:05 PM");
    EXPECT_EQ(dm->brw_Patient.text("IMPROVED"), "P");
    EXPECT_EQ(dm->brw_Patient.text("SEXF"), "P");
    EXPECT_EQ(dm->brw_Patient.text("MI"), "c.");

    retarget(dm->qry_HospRec, c::liveAdmission(patient));
    // The expected ADDRESS upper-cases San Roque and keeps a trailing comma and blank.
    EXPECT_EQ(dm->qry_HospRec.text("ADDRESS"), "SAN ROQUE, ");
    EXPECT_EQ(dm->qry_HospRec.text("GENDER"), "F");
    EXPECT_EQ(dm->qry_HospRec.text("DISPOSITION"), "IMPROVED");

    retarget(dm->brw_HCI, c::companyRow());
    ASSERT_EQ(dm->brw_HCI.recordCount(), 1);
    EXPECT_EQ(dm->brw_HCI.text("ADDRESS"), "MC ARTHUR HWY, TARLAC CITY, ");
    // ACC1 and ACC9 together give H8, the first and ninth characters of H12345678.
    EXPECT_EQ(dm->brw_HCI.text("ACC1") + dm->brw_HCI.text("ACC9"), "H8");

    const qlonglong noPhysician = insert("USERADMIN", {{"NAME", "NURSE JOY"}, {"CANCELLED", "N"}, {"PFID", 0}});
    const qlonglong noLink = insert("USERADMIN", {{"NAME", "CLERK"}, {"CANCELLED", "N"}});
    retarget(dm->qry_User, c::notCancelled());
    // ISDOCTOR is expected true only with PFID 5. Both PFID 0 and an unset PFID read false, and
    // physicianUsers returns only DR. ANA REYES.
    const std::pair<qlonglong, bool> doctors[] = {{activeUser, true}, {noPhysician, false}, {noLink, false}};
    for (const auto& [id, doctor] : doctors) {
        ASSERT_TRUE(dm->qry_User.locate("ID", id));
        EXPECT_EQ(dm->qry_User.value("ISDOCTOR").toBool(), doctor) << id;
    }
    retarget(dm->brw_QOR, c::physicianUsers());
    ASSERT_EQ(dm->brw_QOR.recordCount(), 1);
    EXPECT_EQ(dm->brw_QOR.text("NAME"), "DR. ANA REYES");
}

TEST_P(DocumentsOnEngine, ServerClockIsReadFreshForEachStamp)
{
    const QDateTime first = dm->serverNow();
    EXPECT_TRUE(first.isValid());
    EXPECT_TRUE(dm->brw_ServerDateTime.isOpen());
    // With brw_ServerDateTime closed, readClock on brw_ST still gives a valid time, and a later
    // serverNow is no earlier than the first.
    dm->brw_ServerDateTime.close();
    EXPECT_TRUE(dm->readClock(dm->brw_ST).isValid());
    EXPECT_GE(dm->serverNow(), first);
}

TEST_P(DocumentsOnEngine, AbstractMedicationNamesEachMedicineWithItsDosageDescription)
{
    MemTable& drugs = dm->tb_Drugs;
    // tb_Drugs is opened only if it is not open already.
    if (!drugs.isOpen())
        drugs.open();
    // Expected line: the generic, then the quantity with 10.0 shown as 10, then the form in
    // capitals with (S). Dosage, frequency and route follow, upper-cased and joined by comma and
    // blank. A missing frequency is left out with its comma, and each line ends in a newline.
    drugs.appendRow({{"GENERICDESCRIPTION", "PARACETAMOL"}, {"QTY", 10.0}, {"FORMDESCRIPTION", "tablet"},
                     {"DOSAGE", "500mg"}, {"FREQ", "Q4H"}, {"ROUTE", "ORAL"}});
    drugs.appendRow({{"GENERICDESCRIPTION", "CEFTRIAXONE"}, {"QTY", 2.0}, {"FORMDESCRIPTION", "VIAL"},
                     {"DOSAGE", "1G"}, {"ROUTE", "IV"}}); // no frequency given
    // Quantity and form, dosage, frequency and route: what the abstract lost when it took the
    // dosage alone.
    EXPECT_EQ(documents::medicationLines(drugs),
              "PARACETAMOL 10 TABLET(S), 500MG, Q4H, ORAL\nCEFTRIAXONE 2 VIAL(S), 1G, IV\n");
}

// The suite runs once on each available engine.
INSTANTIATE_TEST_SUITE_P(Engines, DocumentsOnEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
