// The medicine record: generated from the pharmacy's sales less returns, stored and loaded
// again, and the charges behind one line.
#include "PharmacyFixture.h"

#include "DbError.h"
#include "dm1/MedicineCharges.h"
#include "dm1/MedicineGeneration.h"
#include "dm1/MedicineRecord.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace qor;
using namespace qor::test;

namespace {

// A trigger that refuses to store a medicine line with this drug code, so a save fails
// half-way as a server would refuse it.
void refuseDrugCode(Database& db, const QString& code)
{
    QStringList statements;
    if (db.engine() == Engine::Sqlite) {
        statements << QStringLiteral("CREATE TRIGGER REFUSE_LINE BEFORE INSERT ON HIS_PHICDRUGS WHEN NEW.DRUGCODE = '%1' "
                                     "BEGIN SELECT RAISE(ABORT, 'line refused'); END")
                          .arg(code);
    } else {
        statements << QStringLiteral("CREATE FUNCTION REFUSE_LINE() RETURNS trigger AS $f$ BEGIN IF NEW.DRUGCODE = '%1' "
                                     "THEN RAISE EXCEPTION 'line refused'; END IF; RETURN NEW; END $f$ LANGUAGE plpgsql")
                          .arg(code)
                   << QStringLiteral("CREATE TRIGGER REFUSE_LINE BEFORE INSERT ON HIS_PHICDRUGS FOR EACH ROW "
                                     "EXECUTE FUNCTION REFUSE_LINE()");
    }
    for (const QString& sql : statements)
        execDirect(db, sql);
}

} // namespace

class MedicineRecordOnEngine : public PharmacyOnEngine {
protected:
    void SetUp() override
    {
        PharmacyOnEngine::SetUp();
        insert("LIB_GENERIC", {{"GENERICCODE", "G3"}, {"GENERICDESCRIPTION", "IBUPROFEN"}});
        insert("LIB_GENERIC", {{"GENERICCODE", "G4"}, {"GENERICDESCRIPTION", "A&B <x>"}});
        insert("LIB_STRENGTH", {{"STRENGTHCODE", "S1"}, {"STRENGTHDESCRIPTION", "200MG"}});
        insert("LIB_MEDICINE", {{"DRUGCODE", "IBU200"}, {"GENCODE", "G3"}, {"STRENGTHCODE", "S1"}, {"FORMCODE", "F1"}});
        insert("LIB_MEDICINE", {{"DRUGCODE", "AB1"}, {"GENCODE", "G4"}, {"FORMCODE", "F1"}});
        insert("LIB_MEDICINE", {{"DRUGCODE", "CET10"}, {"DRUGDESCRIPTION", "CETIRIZINE TAB"}});
        insert("INV_GENERIC", {{"ID", 4}, {"NAME", "IBUPROFEN"}});
        item(ibuprofen, "IBU200", 4, 1, oral, "IBUPROFEN 200MG");
        item(mixture, "AB1", 4, 1, oral, "A AND B");
        item(cetirizine, "CET10", 4, 1, oral, "CETIRIZINE");

        patient = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "REYES"}, {"CANCELLED", "N"}});
        const qlonglong sale = header("HIS_SALES", patient, "N", 2);
        saleLine(sale, ibuprofen, 10, 4.0);
        saleLine(sale, paracetamol, 5, 5.0);
        saleLine(sale, mixture, 0.5, 10.0);
        saleLine(sale, cetirizine, 2, 3.0);
        const qlonglong back = header("HIS_SALESRETURN", patient, "N", 0);
        returnLine(back, ibuprofen, 3, 4.0);
        returnLine(back, paracetamol, 5, 5.0);
    }

    // The line of tb_Drugs for an item, as a map of its stored fields; empty when none.
    QVariantMap line(qlonglong item, const char* noGeneric = "N") const
    {
        const MemTable& t = dm->tb_Drugs;
        for (int r = 0; r < t.recordCount(); ++r)
            if (t.valueAt(r, "INVID").toLongLong() == item && t.valueAt(r, "NOGENERIC").toString() == noGeneric) {
                QVariantMap m;
                for (const FieldDef& f : t.fields())
                    m.insert(f.name, t.valueAt(r, f.name));
                return m;
            }
        return {};
    }

    int storedLines(qlonglong admissionId, const char* cancelled = "N")
    {
        return scalar(dm->db_1, QStringLiteral("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE HOSPID = :A AND CANCELLED = :C"),
                      {{"A", admissionId}, {"C", cancelled}})
            .toInt();
    }

    const qlonglong ibuprofen = 14, mixture = 15, cetirizine = 16;
    qlonglong patient = 0;
};

TEST_P(MedicineRecordOnEngine, GenerationClaimsWhatWasSoldLessWhatCameBack)
{
    ASSERT_EQ(generateMedicineRecord(*dm, patient), GenerationOutcome::Generated);
    // 10 sold, 3 returned: 7 at the price they were sold for.
    const QVariantMap ibu = line(ibuprofen);
    EXPECT_DOUBLE_EQ(ibu.value("QTY").toDouble(), 7);
    EXPECT_DOUBLE_EQ(ibu.value("TOTAL").toDouble(), 28.0);
    EXPECT_DOUBLE_EQ(ibu.value("COST").toDouble(), 4.0);
    EXPECT_EQ(ibu.value("GENERICDESCRIPTION").toString(), "IBUPROFEN");
    EXPECT_EQ(ibu.value("DOSAGE").toString(), "200MG TABLET(s)");
    EXPECT_EQ(ibu.value("ROUTE").toString(), "ORAL");
    // 5 sold, 5 returned: nothing claimed.
    EXPECT_TRUE(line(paracetamol).isEmpty());
    // Half a tablet stays half a tablet; the name is made printable.
    const QVariantMap ab = line(mixture);
    EXPECT_DOUBLE_EQ(ab.value("QTY").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(ab.value("TOTAL").toDouble(), 5.0);
    EXPECT_EQ(ab.value("GENERICDESCRIPTION").toString(), "A AND B  x>");
    // Without a generic the library description names it and the dosage is the quantity.
    const QVariantMap cet = line(cetirizine);
    EXPECT_EQ(cet.value("GENERICDESCRIPTION").toString(), "CETIRIZINE TAB");
    EXPECT_EQ(cet.value("DOSAGE").toString(), "2 TAB(s)");
    EXPECT_EQ(dm->tb_Drugs.recordCount(), 3);
    EXPECT_TRUE(dm->tb_DrugsToCancel.isEmpty());
}

TEST_P(MedicineRecordOnEngine, TwoPricesMakeOneLineAtTheWeightedPrice)
{
    // The fixture's admission: paracetamol 10 at 5.00 and 5 at 6.00, 2 at 5.00 returned;
    // cotton balls (no drug code) 3 at 2.00, 1 returned.
    generateMedicineRecord(*dm, admission);
    ASSERT_EQ(dm->tb_Drugs.recordCount(), 2);
    const QVariantMap para = line(paracetamol);
    EXPECT_DOUBLE_EQ(para.value("QTY").toDouble(), 13);
    EXPECT_DOUBLE_EQ(para.value("TOTAL").toDouble(), 70.0);
    EXPECT_NEAR(para.value("COST").toDouble() * 13, 70.0, 1e-9);

    const QVariantMap balls = line(cotton, "Y");
    EXPECT_EQ(balls.value("GENERICDESCRIPTION").toString(), "*COTTON BALLS");
    EXPECT_EQ(balls.value("DRUGCODE").toString(), "0");
    EXPECT_EQ(balls.value("DOSAGE").toString(), "2 PACK(s)");
    EXPECT_DOUBLE_EQ(balls.value("TOTAL").toDouble(), 4.0);
}

TEST_P(MedicineRecordOnEngine, ReturnWithoutAmountIsValuedAtTheLinePrice)
{
    const qlonglong back = header("HIS_SALESRETURN", patient, "N", 0);
    returnLine(back, cetirizine, 1, 99.0, false);
    generateMedicineRecord(*dm, patient);
    const QVariantMap cet = line(cetirizine);
    EXPECT_DOUBLE_EQ(cet.value("QTY").toDouble(), 1);
    EXPECT_DOUBLE_EQ(cet.value("TOTAL").toDouble(), 3.0);
}

TEST_P(MedicineRecordOnEngine, GeneratingAgainKeepsWhatTheUserGaveAndChangesNothingElse)
{
    generateMedicineRecord(*dm, admission);
    MemTable& t = dm->tb_Drugs;
    ASSERT_TRUE(t.locate("INVID", paracetamol));
    t.edit();
    t.setValue("DOSAGE", "1 TAB Q4");
    t.setValue("FREQ", "Q4H");
    t.post();
    const QVariantMap before = line(paracetamol);

    generateMedicineRecord(*dm, admission);
    EXPECT_EQ(t.recordCount(), 2);
    EXPECT_EQ(line(paracetamol), before);
    // A line without drug code has its dosage rewritten, without "(s)".
    EXPECT_EQ(line(cotton, "Y").value("DOSAGE").toString(), "2 PACK");
}

TEST_P(MedicineRecordOnEngine, SavingStoresCodedLinesOnceAndLoadsThemBack)
{
    generateMedicineRecord(*dm, admission);
    // A line with a description longer than its column is cut, never refused.
    ASSERT_TRUE(dm->tb_Drugs.locate("INVID", paracetamol));
    dm->tb_Drugs.edit();
    dm->tb_Drugs.setValue("DOSAGE", QString(40, QLatin1Char('D')));
    dm->tb_Drugs.post();
    EXPECT_EQ(saveMedicineRecord(*dm, admission, 7), 1);
    loadStoredMedicineRecord(*dm, admission);
    ASSERT_EQ(dm->tb_Drugs.recordCount(), 1); // the "*" line is never stored
    EXPECT_FALSE(dm->tb_Drugs.value("ID").isNull());
    EXPECT_DOUBLE_EQ(dm->tb_Drugs.value("QTY").toDouble(), 13);
    EXPECT_EQ(dm->tb_Drugs.text("DOSAGE"), QString(30, QLatin1Char('D')));
    EXPECT_NEAR(dm->tb_Drugs.value("TOTAL").toDouble(), 70.0, 13 * 0.005);

    // Saved again: the same row is updated, not a second one added.
    EXPECT_EQ(saveMedicineRecord(*dm, admission, 7), 1);
    EXPECT_EQ(storedLines(admission), 1);

    // A row removed from the database meanwhile is not stored anew.
    dm->db_1.exec(QStringLiteral("DELETE FROM HIS_PHICDRUGS"));
    EXPECT_EQ(saveMedicineRecord(*dm, admission, 7), 0);
    EXPECT_EQ(storedLines(admission), 0);
}

TEST_P(MedicineRecordOnEngine, FullyReturnedItemIsCancelledOnTheNextSave)
{
    // Stored earlier, when the paracetamol had not come back yet.
    const qlonglong stored = insert("HIS_PHICDRUGS", {{"HOSPID", patient}, {"INVID", paracetamol}, {"DRUGCODE", "PARA500"},
                                                      {"QTY", 5.0}, {"COST", 5.0}, {"CANCELLED", "N"}});
    loadStoredMedicineRecord(*dm, patient);
    generateMedicineRecord(*dm, patient);
    EXPECT_TRUE(line(paracetamol).isEmpty());
    EXPECT_EQ(dm->tb_DrugsToCancel, QVector<qint64>{stored});
    EXPECT_EQ(storedLines(patient), 1); // nothing changes before the save

    saveMedicineRecord(*dm, patient, 7);
    QSqlQuery q = dm->db_1.exec(QStringLiteral("SELECT CANCELLED, CANCELLEDBY, CANCELLEDDATETIME FROM HIS_PHICDRUGS WHERE ID = :ID"),
                                {{"ID", stored}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "Y");
    EXPECT_EQ(q.value(1).toInt(), 7);
    EXPECT_FALSE(q.value(2).isNull());
    EXPECT_TRUE(dm->tb_DrugsToCancel.isEmpty());
}

TEST_P(MedicineRecordOnEngine, ALineRemovedOnAnotherWorkstationStaysRemoved)
{
    generateMedicineRecord(*dm, patient);
    saveMedicineRecord(*dm, patient, 7);
    loadStoredMedicineRecord(*dm, patient); // this workstation has the stored lines open
    ASSERT_EQ(storedLines(patient), 3);
    const qlonglong removed = line(ibuprofen).value("ID").toLongLong();
    const qlonglong alsoRemoved = line(cetirizine).value("ID").toLongLong();

    // Meanwhile another workstation removes two of them, with its own stamps.
    std::unique_ptr<Database> other = testDb->connect(QStringLiteral("other-workstation"));
    for (qlonglong id : {removed, alsoRemoved})
        other->exec(QStringLiteral("UPDATE HIS_PHICDRUGS SET CANCELLED = 'Y', CANCELLEDBY = 9 WHERE ID = :ID"),
                    {{"ID", id}});

    // Here one is changed and the other removed as well; then the record is saved.
    ASSERT_TRUE(dm->tb_Drugs.locate("INVID", ibuprofen));
    dm->tb_Drugs.edit();
    dm->tb_Drugs.setValue("DOSAGE", "CHANGED HERE");
    dm->tb_Drugs.post();
    ASSERT_TRUE(dm->tb_Drugs.locate("INVID", cetirizine)); // taken off here too, as generation does
    dm->tb_Drugs.deleteCurrent();
    dm->tb_DrugsToCancel << alsoRemoved;
    QStringList gone;
    EXPECT_EQ(saveMedicineRecord(*dm, patient, 7, &gone), 1);
    EXPECT_EQ(gone, QStringList{"IBUPROFEN"});
    EXPECT_TRUE(removedElsewhereNotice(gone).endsWith("IBUPROFEN"));

    const auto column = [&](qlonglong id, const char* name) {
        return scalar(*other, QStringLiteral("SELECT %1 FROM HIS_PHICDRUGS WHERE ID = :ID").arg(QLatin1String(name)),
                      {{"ID", id}});
    };
    for (qlonglong id : {removed, alsoRemoved}) {
        EXPECT_EQ(column(id, "CANCELLED").toString(), "Y") << id;
        EXPECT_EQ(column(id, "CANCELLEDBY").toInt(), 9) << id; // whoever removed it stays named
    }
    EXPECT_NE(column(removed, "DOSSAGE").toString(), "CHANGED HERE");
    EXPECT_EQ(storedLines(patient), 1);
    loadStoredMedicineRecord(*dm, patient);
    EXPECT_EQ(dm->tb_Drugs.recordCount(), 1);
}

TEST_P(MedicineRecordOnEngine, RefusedSaveStoresNothingAndKeepsTheLines)
{
    generateMedicineRecord(*dm, patient);
    saveMedicineRecord(*dm, patient, 7);
    loadStoredMedicineRecord(*dm, patient);
    ASSERT_EQ(storedLines(patient), 3);

    // An edit of a stored line, then a new line the server refuses.
    ASSERT_TRUE(dm->tb_Drugs.locate("INVID", ibuprofen));
    dm->tb_Drugs.edit();
    dm->tb_Drugs.setValue("DOSAGE", "CHANGED");
    dm->tb_Drugs.post();
    dm->tb_Drugs.appendRow({{"DRUGCODE", "BAD"}, {"GENERICDESCRIPTION", "REFUSED"}, {"QTY", 1.0}, {"NOGENERIC", "N"}});
    refuseDrugCode(dm->db_1, "BAD");
    const int lines = dm->tb_Drugs.recordCount();

    EXPECT_THROW(saveMedicineRecord(*dm, patient, 7), DbError);
    EXPECT_EQ(dm->tb_Drugs.recordCount(), lines);
    EXPECT_EQ(line(ibuprofen).value("DOSAGE").toString(), "CHANGED");
    QSqlQuery q = dm->db_1.exec(QStringLiteral("SELECT DOSSAGE FROM HIS_PHICDRUGS WHERE INVID = :I"), {{"I", ibuprofen}});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), "200MG TABLET(s)");
    EXPECT_EQ(storedLines(patient), 3);
}

TEST_P(MedicineRecordOnEngine, NoChargesLeaveTheRecordAsItIs)
{
    dm->tb_Drugs.open();
    dm->tb_Drugs.appendRow({{"DRUGCODE", "X"}, {"QTY", 1.0}, {"NOGENERIC", "N"}});
    EXPECT_EQ(generateMedicineRecord(*dm, allCancelled), GenerationOutcome::NoCharges);
    EXPECT_EQ(dm->tb_Drugs.recordCount(), 1);
}

TEST_P(MedicineRecordOnEngine, ChargesListSalesThenReturnsLessWhatCameBack)
{
    // Sold twice (3 and 2), returned once (1).
    const qlonglong first = header("HIS_SALES", patient, "N", 1);
    saleLine(first, amoxicillin, 3, 9.0);
    const qlonglong second = header("HIS_SALES", patient, "N", 1);
    saleLine(second, amoxicillin, 2, 9.0);
    const qlonglong back = header("HIS_SALESRETURN", patient, "N", 0);
    returnLine(back, amoxicillin, 1, 9.0);

    ASSERT_TRUE(fillMedicineCharges(*dm, patient, amoxicillin));
    const MemTable& t = dm->tb_Charges;
    ASSERT_EQ(t.recordCount(), 3);
    double qty = 0, amount = 0;
    for (int r = 0; r < 3; ++r) {
        qty += t.valueAt(r, "QTY").toDouble();
        amount += t.valueAt(r, "AMOUNT").toDouble();
    }
    EXPECT_EQ(t.valueAt(2, "ORDER").toString(), "B");
    EXPECT_EQ(t.valueAt(2, "ID").toLongLong(), back);
    EXPECT_DOUBLE_EQ(t.valueAt(2, "QTY").toDouble(), -1);
    EXPECT_DOUBLE_EQ(qty, 4);
    EXPECT_DOUBLE_EQ(amount, 36.0);

    // An item never sold to the admission (a line added by hand) shows nothing.
    EXPECT_FALSE(fillMedicineCharges(*dm, allCancelled, amoxicillin));
    EXPECT_TRUE(t.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, MedicineRecordOnEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
