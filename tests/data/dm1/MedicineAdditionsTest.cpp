// What is added to the medicine record and the hospital's lists by hand: drugs the library
// lacks under codes of their own, frequencies and routes, and medicines the pharmacy did not
// charge.
#include "PharmacyFixture.h"

#include "DbError.h"
#include "dm1/ManualDrugs.h"
#include "dm1/ManualMedicine.h"
#include "dm1/MedicineGeneration.h"
#include "dm1/MedicineRecord.h"
#include "dm1/NamedEntries.h"

#include <QSqlQuery>
#include <QStringList>
#include <atomic>
#include <thread>

using namespace qor;
using namespace qor::test;

TEST(ManualDrugCode, IsTheTrimmedDescriptionsFirstFiveCharactersAndANumber)
{
    struct Case {
        const char* description;
        qint64 number;
        const char* code;
    };
    // The prefix keeps up to five characters after leading blanks are dropped, upper-cased, so "
    // ors 2" becomes "ORS 2". The number is padded to five digits, and 123456 keeps all six,
    // giving LAGUN123456.
    const Case cases[] = {
        {"paracetamol drops", 0, "PARAC00000"},
        {"paracetamol drops", 12, "PARAC00012"},
        {"ORS", 0, "ORS00000"},
        {" ORS", 0, "ORS00000"},    // a blank typed first is no part of the code
        {"  ors 2", 3, "ORS 200003"}, // inner blanks are
        {"Lagundi syrup", 123456, "LAGUN123456"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manualDrugCode(manualDrugPrefix(QString::fromUtf8(c.description)), c.number), QLatin1String(c.code))
            << c.description;
}

class MedicineAdditions : public PharmacyOnEngine {
protected:
    // Counts and single values read on this test's data module database.
    QVariant scalar(const QString& sql, const QVariantMap& params = {}) { return test::scalar(dm->db_1, sql, params); }
    // Returns the code fileManualDrug gave the description; a blank description gives an empty
    // string.
    QString file(const QString& description) { return fileManualDrug(dm->db_1, description); }

    // The add-medicine dialog as it opens: the libraries read and a fresh row with quantity 1.
    void openDialogRow() { openManualMedicineEntry(*dm); }
    // Moves the dialog on to a new row without opening the libraries again.
    void freshRow() { nextManualMedicineEntry(*dm); }
    void choose(const QString& drugCode, const QVariant& qty, const QVariant& cost)
    {
        dm->qry_Drugs.setValue("DRUGCODE", drugCode);
        // GENERIC is taken from the library description before quantity and cost are set, as in
        // the dialog.
        const LibraryDescription library = describeFromLibrary(*dm, drugCode);
        dm->qry_Drugs.setValue("GENERIC", library.generic);
        dm->qry_Drugs.setValue("QTY", qty);
        dm->qry_Drugs.setValue("COST", cost);
    }
    QVariantMap storedRow(const QString& drugCode)
    {
        QSqlQuery q = dm->db_1.exec("SELECT * FROM HIS_PHICDRUGS WHERE DRUGCODE = :C", {{"C", drugCode}});
        QVariantMap m;
        // A drug not stored leaves the map empty, so every value read from it is an invalid
        // QVariant.
        if (q.next())
            for (const char* c : {"QTY", "COST", "GENERIC", "DRUGDESCRIPTION", "FREQNAME", "FREQUENCYID", "ROUTENAME",
                                  "ROUTEID", "CANCELLED", "ISMANUAL", "DOSSAGE", "STRENGTH", "FORM", "HOSPID"})
                m.insert(c, q.value(c));
        return m;
    }
    qlonglong entry(const char* table, const char* name)
    {
        // Adds a named list row that is not cancelled and returns its ID.
        return insert(table, {{"NAME", name}, {"CANCELLED", "N"}});
    }
};

TEST_P(MedicineAdditions, AFiledDrugTakesTheNextFreeNumberOfItsPrefix)
{
    // The first filing under PARAC takes number 0. The library row is marked manual, and the
    // description serves as both DRUGDESCRIPTION and GENERICNAME.
    EXPECT_EQ(file("paracetamol drops"), "PARAC00000");
    EXPECT_EQ(scalar("SELECT ISMANUAL FROM LIB_MEDICINE WHERE DRUGCODE = 'PARAC00000'").toString().trimmed(), "Y");
    EXPECT_EQ(scalar("SELECT DRUGDESCRIPTION FROM LIB_MEDICINE WHERE DRUGCODE = 'PARAC00000'").toString(),
              "paracetamol drops");
    EXPECT_EQ(scalar("SELECT GENERICNAME FROM LIB_MEDICINE WHERE DRUGCODE = 'PARAC00000'").toString(),
              "paracetamol drops");
    // Other prefixes number on their own; the library's own codes are not in the way.
    EXPECT_EQ(file(" ORS"), "ORS00000");
    // PARAC00001 to PARAC00011 now exist beside PARAC00000, so the next filing takes 12.
    for (int i = 1; i <= 10; ++i)
        insert("LIB_MEDICINE", {{"DRUGCODE", QStringLiteral("PARAC%1").arg(i, 5, 10, QLatin1Char('0'))},
                                {"ISMANUAL", "Y"}});
    insert("LIB_MEDICINE", {{"DRUGCODE", "PARAC00011"}, {"ISMANUAL", "Y"}});
    EXPECT_EQ(file("Paracetamol syrup"), "PARAC00012");
    // A removed number is not given again: the highest counts, not how many there are.
    dm->db_1.exec("DELETE FROM LIB_MEDICINE WHERE DRUGCODE = 'PARAC00004'");
    EXPECT_EQ(file("paracetamol 250"), "PARAC00013");
    // Codes that only start alike, or hold a wildcard, do not count.
    insert("LIB_MEDICINE", {{"DRUGCODE", "ORS0000X"}});
    insert("LIB_MEDICINE", {{"DRUGCODE", "50%DE00007"}});
    EXPECT_EQ(file("ORS"), "ORS00001");
    EXPECT_EQ(file("50%DEXTROSE"), "50%DE00008");
    EXPECT_EQ(file("50_DEXTROSE"), "50_DE00000");
    // A blank description files nothing.
    const int before = scalar("SELECT COUNT(*) FROM LIB_MEDICINE").toInt();
    // A blank description returns an empty code, and the library count is unchanged.
    EXPECT_EQ(file("   "), QString());
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIB_MEDICINE").toInt(), before);
}

TEST_P(MedicineAdditions, TwoWorkstationsFilingAtOnceGetCodesOfTheirOwn)
{
    constexpr int kEach = 15;
    QStringList codes[2];
    QString errors[2];
    std::atomic<int> ready{0};
    // Each thread opens its own named connection and spins until both are open, so that their
    // filings overlap.
    const auto workstation = [&](int i) {
        try {
            Database db(QStringLiteral("workstation-%1").arg(i));
            db.open(testDb->settings());
            ++ready;
            while (ready.load() < 2) {
            }
            for (int n = 0; n < kEach; ++n)
                codes[i] << fileManualDrug(db, QStringLiteral("paracetamol drops %1-%2").arg(i).arg(n));
        } catch (const DbError& e) {
            errors[i] = e.message();
        }
    };
    std::thread a(workstation, 0), b(workstation, 1);
    a.join();
    b.join();
    EXPECT_EQ(errors[0], QString());
    EXPECT_EQ(errors[1], QString());
    // Sorted, the 30 codes must be exactly PARAC00000 to PARAC00029: no number given twice or
    // skipped between the two workstations.
    QStringList all = codes[0] + codes[1];
    all.sort();
    QStringList expected;
    for (int n = 0; n < 2 * kEach; ++n)
        expected << manualDrugCode("PARAC", n);
    EXPECT_EQ(all, expected);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM LIB_MEDICINE WHERE ISMANUAL = 'Y'").toInt(), 2 * kEach);
}

TEST_P(MedicineAdditions, ARouteIsStoredInUpperCaseAndAFrequencyAsTyped)
{
    // noRows gives an empty dataset to append the typed entry to.
    retarget(dm->qry_Route, conditions::noRows());
    dm->qry_Route.append();
    dm->qry_Route.setValue("NAME", "  sublingual ");
    // The route is trimmed and upper-cased. The result carries the new ID and name with added
    // true, and the row is stamped by user 7 and not cancelled.
    const auto route = storeNamedEntry(*dm, NamedList::Route, 7);
    ASSERT_TRUE(route);
    EXPECT_TRUE(route->added);
    EXPECT_EQ(route->name, "SUBLINGUAL");
    EXPECT_EQ(scalar("SELECT NAME FROM INV_ROUTE WHERE ID = :ID", {{"ID", route->id}}).toString(), "SUBLINGUAL");
    EXPECT_EQ(scalar("SELECT CREATEDBY FROM INV_ROUTE WHERE ID = :ID", {{"ID", route->id}}).toInt(), 7);
    EXPECT_FALSE(scalar("SELECT CREATEDDATETIME FROM INV_ROUTE WHERE ID = :ID", {{"ID", route->id}}).isNull());
    EXPECT_EQ(scalar("SELECT CANCELLED FROM INV_ROUTE WHERE ID = :ID", {{"ID", route->id}}).toString(), "N");
    EXPECT_GE(dm->brw_Route.findRow("NAME", "SUBLINGUAL"), 0); // offered at once

    retarget(dm->qry_Freq, conditions::noRows());
    dm->qry_Freq.append();
    dm->qry_Freq.setValue("NAME", "Every 6 hours");
    // A frequency keeps the case it was typed in.
    const auto frequency = storeNamedEntry(*dm, NamedList::Frequency, 7);
    ASSERT_TRUE(frequency);
    EXPECT_EQ(scalar("SELECT NAME FROM INV_FREQUENCY WHERE ID = :ID", {{"ID", frequency->id}}).toString(),
              "Every 6 hours");
}

TEST_P(MedicineAdditions, AnExistingNameIsReusedAndABlankOneRefused)
{
    const qlonglong oral = this->oral; // "ORAL" from the fixture
    const int routes = scalar("SELECT COUNT(*) FROM INV_ROUTE").toInt();
    struct Case {
        const char* typed;
        bool stored;
    };
    // "oral" and "  Oral  " both resolve to the existing ORAL with added false, while empty and
    // blank text store nothing. Every case leaves qry_Route out of editing and the route count
    // unchanged.
    for (const Case c : {Case{"oral", true}, Case{"  Oral  ", true}, Case{"", false}, Case{"   ", false}}) {
        retarget(dm->qry_Route, conditions::noRows());
        dm->qry_Route.append();
        dm->qry_Route.setValue("NAME", c.typed);
        const auto route = storeNamedEntry(*dm, NamedList::Route, 1);
        EXPECT_EQ(bool(route), c.stored) << c.typed;
        if (route) {
            EXPECT_FALSE(route->added);
            EXPECT_EQ(route->id, oral);
            EXPECT_EQ(route->name, "ORAL");
        }
        EXPECT_FALSE(dm->qry_Route.isEditing());
    }
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM INV_ROUTE").toInt(), routes);
}

TEST_P(MedicineAdditions, TheNewEntryGoesOnlyOnTheAddMedicineRow)
{
    // Generating fills tb_Drugs for the admission; the first line's route is noted so that any
    // change would show.
    ASSERT_EQ(generateMedicineRecord(*dm, admission), GenerationOutcome::Generated);
    MemTable& lines = dm->tb_Drugs;
    lines.setRecNo(0);
    const QString route = lines.text("ROUTE");
    const QVariant routeId = lines.value("ROUTEID");
    // A line of the record takes an entry only when the user picks it for that line.
    putOnLine(*dm, NamedList::Route, {41, "RECTAL", true});
    EXPECT_EQ(lines.text("ROUTE"), route);
    EXPECT_EQ(lines.value("ROUTEID"), routeId);
    EXPECT_FALSE(lines.isEditing());

    // While the add-medicine dialog is open, its row gets it and the record does not.
    openDialogRow();
    putOnLine(*dm, NamedList::Frequency, {42, "Q6H", true});
    EXPECT_EQ(dm->qry_Drugs.text("FREQNAME"), "Q6H");
    EXPECT_EQ(dm->qry_Drugs.value("FREQUENCYID").toLongLong(), 42);
    for (int r = 0; r < lines.recordCount(); ++r)
        EXPECT_NE(lines.valueAt(r, "FREQ").toString(), "Q6H");
}

TEST_P(MedicineAdditions, TheLibraryFillsTheDialog)
{
    // PARA500 gets strength S500, an empty salt code and a price of 4.75, so the empty code reads
    // as null and the price is offered as cost.
    insert("LIB_STRENGTH", {{"STRENGTHCODE", "S500"}, {"STRENGTHDESCRIPTION", "500 mg"}});
    dm->db_1.exec("UPDATE LIB_MEDICINE SET STRENGTHCODE = 'S500', SALTCODE = '' WHERE DRUGCODE = 'PARA500'");
    dm->db_1.exec("UPDATE INV_DESCRIPTION SET PRICE1 = 4.75 WHERE MEDICINECODE = 'PARA500'");
    openDialogRow();
    const LibraryDescription d = describeFromLibrary(*dm, "PARA500");
    EXPECT_TRUE(d.found);
    EXPECT_EQ(d.generic.toString(), "PARACETAMOL");
    EXPECT_EQ(d.strengthCode.toString(), "S500");
    EXPECT_EQ(d.formCode.toString(), "F1");
    EXPECT_TRUE(d.saltCode.isNull()); // an empty code is no code
    EXPECT_DOUBLE_EQ(d.cost.toDouble(), 4.75);
    // A drug the pharmacy does not stock has no price to offer.
    insert("LIB_MEDICINE", {{"DRUGCODE", "NOSTOCK1"}, {"DRUGDESCRIPTION", "NOT STOCKED"}});
    // brw_Medicine is retargeted after NOSTOCK1 is inserted and before the lookup that expects to
    // find it.
    retarget(dm->brw_Medicine, conditions::none());
    const LibraryDescription bare = describeFromLibrary(*dm, "NOSTOCK1");
    EXPECT_TRUE(bare.found);
    EXPECT_TRUE(bare.cost.isNull());
    EXPECT_TRUE(bare.generic.isNull());
    EXPECT_FALSE(describeFromLibrary(*dm, "UNKNOWN").found);
    EXPECT_FALSE(describeFromLibrary(*dm, QVariant()).found);
}

TEST_P(MedicineAdditions, SavingRefusesWhatCannotBeClaimed)
{
    openDialogRow();
    struct Case {
        QVariant drug, qty, cost;
        ManualMedicineOutcome outcome;
    };
    // No drug is reported first, then the quantity, then the cost. A zero quantity with zero cost
    // reports the quantity, and a null quantity counts as not positive.
    const Case cases[] = {
        {QVariant(), 1, 5.0, ManualMedicineOutcome::NoDrug},
        {"PARA500", 0, 5.0, ManualMedicineOutcome::QuantityNotPositive},
        {"PARA500", -1, 5.0, ManualMedicineOutcome::QuantityNotPositive},
        {"PARA500", QVariant(), 5.0, ManualMedicineOutcome::QuantityNotPositive},
        {"PARA500", 0, 0.0, ManualMedicineOutcome::QuantityNotPositive},
        {"PARA500", 0.5, 0.0, ManualMedicineOutcome::CostNotPositive}, // never the quantity for a zero cost
        {"PARA500", 2, QVariant(), ManualMedicineOutcome::CostNotPositive},
        {"PARA500", 2, -3.0, ManualMedicineOutcome::CostNotPositive},
    };
    for (const Case& c : cases) {
        // Each case starts on a fresh row, so values from the case before do not carry over.
        freshRow();
        dm->qry_Drugs.setValue("DRUGCODE", c.drug);
        dm->qry_Drugs.setValue("QTY", c.qty);
        dm->qry_Drugs.setValue("COST", c.cost);
        EXPECT_EQ(addManualMedicine(*dm, admission, {}), c.outcome) << c.drug.toString().toStdString() << " "
                                                                    << c.qty.toString().toStdString();
    }
    // None of the refused cases wrote a row.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS").toInt(), 0);
}

TEST_P(MedicineAdditions, AMedicineAddedByHandJoinsWhatIsOnScreen)
{
    const qlonglong q6h = entry("INV_FREQUENCY", "Q6H");
    ASSERT_EQ(generateMedicineRecord(*dm, admission), GenerationOutcome::Generated);
    MemTable& lines = dm->tb_Drugs;
    // The user's unsaved work: a dosage typed on a generated line.
    const int before = lines.recordCount();
    ASSERT_GE(before, 2);
    lines.setRecNo(0);
    lines.edit();
    lines.setValue("DOSAGE", "1 TAB Q4H");
    lines.post();
    const QString firstCode = lines.valueAt(0, "DRUGCODE").toString();

    openDialogRow();
    // Half a tablet at 12.5 each: stored quantity 0.5, and the line's TOTAL is 0.5 × 12.5 = 6.25.
    choose("AMOX500", 0.5, 12.5);
    dm->qry_Drugs.setValue("FREQNAME", "Q6H");
    dm->qry_Drugs.setValue("ROUTENAME", "ORAL");
    // The typed names Q6H and ORAL are stored with their IDs, and TABLET, the one filled part of
    // the last argument, lands in DOSSAGE.
    ASSERT_EQ(addManualMedicine(*dm, admission, {"", "TABLET", "", ""}), ManualMedicineOutcome::Stored);

    // Stored at once, half a tablet as half a tablet, with ids and as a live line.
    const QVariantMap stored = storedRow("AMOX500");
    EXPECT_DOUBLE_EQ(stored.value("QTY").toDouble(), 0.5);
    EXPECT_DOUBLE_EQ(stored.value("COST").toDouble(), 12.5);
    EXPECT_EQ(stored.value("FREQUENCYID").toLongLong(), q6h);
    EXPECT_EQ(stored.value("ROUTEID").toLongLong(), oral);
    EXPECT_EQ(stored.value("CANCELLED").toString(), "N");
    EXPECT_EQ(stored.value("GENERIC").toString(), "AMOXICILLIN");
    EXPECT_EQ(stored.value("DOSSAGE").toString(), "TABLET");
    EXPECT_EQ(stored.value("HOSPID").toLongLong(), admission);
    // The screen keeps its lines and the typed dosage, and shows the new one last.
    ASSERT_EQ(lines.recordCount(), before + 1);
    EXPECT_EQ(lines.valueAt(0, "DRUGCODE").toString(), firstCode);
    EXPECT_EQ(lines.valueAt(0, "DOSAGE").toString(), "1 TAB Q4H");
    // The current line becomes the new one, at index before, after the lines already shown.
    EXPECT_EQ(lines.recNo(), before);
    EXPECT_EQ(lines.text("DRUGCODE"), "AMOX500");
    EXPECT_FALSE(lines.value("ID").isNull());
    EXPECT_DOUBLE_EQ(lines.value("TOTAL").toDouble(), 6.25);
    EXPECT_EQ(lines.text("FREQ"), "Q6H");
    // The generated lines were not stored by it; a later save of the record stores them and
    // updates the hand-added line rather than doubling it.
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS").toInt(), 1);
    // Saving the record afterwards stores the generated lines but still leaves one AMOX500 row.
    saveMedicineRecord(*dm, admission, 1);
    EXPECT_EQ(scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE DRUGCODE = 'AMOX500'").toInt(), 1);

    // The same drug again is refused; it is in the record now.
    freshRow();
    choose("AMOX500", 1, 12.5);
    // AMOX500 is in the record now, so it is refused even with a different quantity.
    EXPECT_EQ(addManualMedicine(*dm, admission, {}), ManualMedicineOutcome::AlreadyInRecord);
}

TEST_P(MedicineAdditions, AHandFiledDrugIsNamedByItsDescription)
{
    // fileManualDrug wrote the description as GENERICNAME, so it names both the stored row and the
    // screen line.
    const QString code = file("Lagundi syrup 60 mL");
    openDialogRow();
    choose(code, 1, 85.0);
    ASSERT_EQ(addManualMedicine(*dm, admission, {}), ManualMedicineOutcome::Stored);
    const QVariantMap stored = storedRow(code);
    EXPECT_EQ(stored.value("GENERIC").toString(), "Lagundi syrup 60 mL");
    EXPECT_EQ(stored.value("ISMANUAL").toString(), "Y");
    // No frequency was typed, so FREQUENCYID stays null.
    EXPECT_TRUE(stored.value("FREQUENCYID").isNull());
    EXPECT_EQ(dm->tb_Drugs.text("GENERICDESCRIPTION"), "Lagundi syrup 60 mL");
}

INSTANTIATE_TEST_SUITE_P(Engines, MedicineAdditions, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
