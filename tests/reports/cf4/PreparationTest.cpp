// The data the CF4 prints, prepared from a stored admission: the ticks, the texts, the course
// in the ward and the medicine lines.
#include "Cf4Fixture.h"

#include "Cf4Preparation.h"
#include "StoredAdmission.h"
#include "dm1/MedicineRecord.h"
#include "dm1/PrintImageFlags.h"

namespace qor::test {
namespace {

// Adds helpers over the shared fixture's data module: one prepares an admission as a print would,
// one reads a dataset's column back.
class Cf4Preparation : public Cf4Fixture {
protected:
    // The CF4 data is prepared only after the stored admission opens into the data module.
    void prepare(qint64 admission)
    {
        ASSERT_TRUE(forms::openStoredAdmission(*dm, admission));
        forms::cf4(*dm, admission);
    }

    // Reads one field from every row, in row order, as strings; an empty dataset gives an empty
    // list.
    QStringList column(const Dataset& table, const char* field) const
    {
        QStringList values;
        for (int row = 0; row < table.recordCount(); ++row)
            values << table.valueAt(row, QLatin1String(field)).toString();
        return values;
    }
};

TEST_P(Cf4Preparation, OnlyAFlagHoldingYGetsItsTick)
{
    struct Case {
        const char* flag;
        QVariant stored;
        const char* printed;
    };
    // Each case pairs a stored summary value with what the printed image must hold: only an exact
    // "Y" gives "P", while "N", null and lower-case "y" give an empty string; CHESTEN and
    // CHESTRALES are both ticked, so a normal finding and an abnormal one do not exclude each
    // other.
    const Case cases[] = {
        {"FEVER", QStringLiteral("Y"), "P"},      {"COUGH", QStringLiteral("N"), ""},
        {"DYSPNEA", QVariant(), ""},              {"HEADACHE", QStringLiteral("y"), ""},
        {"CHESTEN", QStringLiteral("Y"), "P"},    {"CHESTRALES", QStringLiteral("Y"), "P"}, // normal and a finding
        {"GENAWAKE", QStringLiteral("Y"), "P"},   {"NEUROPOORCOORDINATION", QStringLiteral("Y"), "P"},
        {"PERTINENT_OTHERS", QStringLiteral("N"), ""},
    };
    QVariantMap summary;
    for (const Case& c : cases)
        summary.insert(QLatin1String(c.flag), c.stored);
    prepare(addAdmission({}, summary));

    // Preparation yields a single image row for the admission.
    ASSERT_EQ(dm->tb_RFA.recordCount(), 1);
    for (const Case& c : cases)
        EXPECT_EQ(dm->tb_RFA.valueAt(0, QLatin1String(c.flag)).toString(), QLatin1String(c.printed)) << c.flag;
}

TEST_P(Cf4Preparation, EveryFlagOfTheFormTicksWhenSet)
{
    QVariantMap summary;
    // Every column the flag list names is set to "Y" in the stored summary.
    for (const char* flag : dm1::printImageFlagColumns())
        summary.insert(QLatin1String(flag), QStringLiteral("Y"));
    prepare(addAdmission({}, summary));

    int ticks = 0;
    for (const FieldDef& f : dm->tb_RFA.fields())
        ticks += dm->tb_RFA.valueAt(0, f.name).toString() == QLatin1String("P");
    // Every field of the image is counted, so the 89 ticks also show that no field outside the set
    // flags holds "P".
    EXPECT_EQ(ticks, 89);
}

TEST_P(Cf4Preparation, TextsAreCopiedWholeAndBloodPressureJoinsWithoutBlanks)
{
    // Eight repeats, trimmed, make a 191-character text, which must come back whole, not cut.
    const QString longOthers = QStringLiteral("FAINT BIBASAL CRACKLES, ").repeated(8).trimmed();
    prepare(addAdmission({}, {{QStringLiteral("SYSTOLIC"), QStringLiteral(" 140 ")},
                              {QStringLiteral("DIALOTIC"), QStringLiteral("90 ")},
                              {QStringLiteral("CHESOTHERS"), longOthers},
                              {QStringLiteral("PAIN_SITE"), QStringLiteral("LEFT FLANK")},
                              {QStringLiteral("GENALTEREDSENSORIUMTXT"), QStringLiteral("DROWSY")}}));

    const Dataset& image = dm->tb_RFA;
    // " 140 " and "90 " are trimmed and joined with a slash, giving "140/90".
    EXPECT_EQ(image.valueAt(0, QStringLiteral("VITALBP")).toString(), QStringLiteral("140/90"));
    EXPECT_EQ(image.valueAt(0, QStringLiteral("CHESOTHERS")).toString(), longOthers);
    EXPECT_EQ(image.valueAt(0, QStringLiteral("PAIN_SITE")).toString(), QStringLiteral("LEFT FLANK"));
    EXPECT_EQ(image.valueAt(0, QStringLiteral("GENALTEREDSENSORIUMTXT")).toString(), QStringLiteral("DROWSY"));
    // The temperature is not set here; 38.9 comes from the summary that addAdmission stores by
    // default.
    EXPECT_EQ(image.valueAt(0, QStringLiteral("VITALTEMP")).toString(), QStringLiteral("38.9"));
}

TEST_P(Cf4Preparation, CourseInTheWardHasTheLiveValidatedOrdersInOrderDateOrder)
{
    const qint64 admission = addAdmission();
    // Orders are entered out of date order; one is not validated, one is cancelled after
    // validation, and one belongs to another admission, so only three may print.
    addOrder(admission, at(2024, 3, 4, 9), QStringLiteral("THIRD BY DATE"));
    addOrder(admission, at(2024, 3, 1, 9), QStringLiteral("FIRST BY DATE"));
    addOrder(admission, at(2024, 3, 2, 9), QStringLiteral("NOT VALIDATED"), false);
    addOrder(admission, at(2024, 3, 1, 7), QStringLiteral("CANCELLED AFTER VALIDATION"), true, true);
    addOrder(admission, at(2024, 3, 2, 18), QStringLiteral("SECOND BY DATE, ENTERED LAST"));
    addOrder(addAdmission(), at(2024, 3, 1, 10), QStringLiteral("ANOTHER PATIENT"));
    prepare(admission);

    EXPECT_EQ(column(dm->tb_DocOrders, "DESCRIPTION"),
              (QStringList{QStringLiteral("FIRST BY DATE"), QStringLiteral("SECOND BY DATE, ENTERED LAST"),
                           QStringLiteral("THIRD BY DATE")}));
    // Dates print as MM/dd/yyyy, with the time of day dropped.
    EXPECT_EQ(column(dm->tb_DocOrders, "DATETIME"),
              (QStringList{QStringLiteral("03/01/2024"), QStringLiteral("03/02/2024"), QStringLiteral("03/04/2024")}));
    // Three orders fit the main list, so the continuation table is open but empty.
    EXPECT_TRUE(dm->tb_DocOrdersCont.isOpen());
    EXPECT_EQ(dm->tb_DocOrdersCont.recordCount(), 0);
}

TEST_P(Cf4Preparation, MedicineLinesCarryFormattedAmounts)
{
    const qint64 admission = addAdmission();
    // Quantity 3 at 411.5 gives a total of 1,234.50 and 10 at 2.25 gives 22.50: two decimals with
    // a thousands separator.
    addMedicine(admission, QStringLiteral("CEFUROXIME"), 3, 411.5, QStringLiteral("500 MG"));
    addMedicine(admission, QStringLiteral("PARACETAMOL"), 10, 2.25);
    prepare(admission);

    const Dataset& meds = dm->tb_Meds;
    ASSERT_EQ(meds.recordCount(), 2);
    EXPECT_EQ(column(meds, "GENERIC"), (QStringList{QStringLiteral("CEFUROXIME"), QStringLiteral("PARACETAMOL")}));
    EXPECT_EQ(column(meds, "TOTAL"), (QStringList{QStringLiteral("1,234.50"), QStringLiteral("22.50")}));
    EXPECT_EQ(column(meds, "COST"), (QStringList{QStringLiteral("411.50"), QStringLiteral("2.25")}));
    // The line joins quantity and form, dosage, frequency and route; TABLET, TID and ORAL come
    // from addMedicine's defaults.
    EXPECT_EQ(meds.valueAt(0, QStringLiteral("MEDICINE")).toString(), QStringLiteral("3 TABLET(S), 500 MG, TID, ORAL"));
    // After preparation the medicine record is left on its first row.
    EXPECT_EQ(dm->tb_Drugs.recNo(), 0);
}

TEST_P(Cf4Preparation, AnEmptyRecordPrintsNoLinesAndEveryPrintStartsAfresh)
{
    const qint64 withMedicines = addAdmission();
    addMedicine(withMedicines, QStringLiteral("AMOXICILLIN"), 21, 8);
    addOrder(withMedicines, at(2024, 3, 1, 9), QStringLiteral("ADMIT"));
    prepare(withMedicines);
    // Preparing the same admission twice still gives one medicine line and one order, so each run
    // replaces the rows rather than adding to them.
    prepare(withMedicines);
    EXPECT_EQ(dm->tb_Meds.recordCount(), 1);
    EXPECT_EQ(dm->tb_DocOrders.recordCount(), 1);

    const qint64 without = addAdmission();
    addOrder(without, at(2024, 3, 2, 9), QStringLiteral("MONITOR VITAL SIGNS"));
    // An admission with no medicines, prepared after one with medicines, keeps none of the earlier
    // lines.
    prepare(without);
    EXPECT_EQ(dm->tb_Drugs.recordCount(), 0);
    EXPECT_EQ(dm->tb_Meds.recordCount(), 0);
    EXPECT_EQ(column(dm->tb_DocOrders, "DESCRIPTION"), QStringList{QStringLiteral("MONITOR VITAL SIGNS")});
}

TEST_P(Cf4Preparation, TheStoredMedicineRecordLoadsWithItsTotals)
{
    const qint64 admission = addAdmission();
    addMedicine(admission, QStringLiteral("CEFUROXIME"), 3, 411.5, QStringLiteral("500 MG"));
    // A cancelled line is stored, and another line with no CANCELLED value at all; only the
    // cancelled one must be skipped.
    insert(QStringLiteral("HIS_PHICDRUGS"), {{QStringLiteral("HOSPID"), admission},
                                             {QStringLiteral("GENERIC"), QStringLiteral("REMOVED LINE")},
                                             {QStringLiteral("CANCELLED"), QStringLiteral("Y")}});
    insert(QStringLiteral("HIS_PHICDRUGS"), {{QStringLiteral("HOSPID"), admission},
                                             {QStringLiteral("GENERIC"), QStringLiteral("NEVER FLAGGED")},
                                             {QStringLiteral("QTY"), 2}});
    int reported = 0;
    // The callback gets the line just loaded and the total line count; reported ends at 2, the
    // last line, so lines are counted from 1.
    loadStoredMedicineRecord(*dm, admission, [&](int line, int count) {
        EXPECT_EQ(count, 2);
        reported = line;
    });

    const Dataset& record = dm->tb_Drugs;
    ASSERT_EQ(record.recordCount(), 2);
    EXPECT_EQ(reported, 2);
    EXPECT_EQ(record.valueAt(0, QStringLiteral("GENERICDESCRIPTION")).toString(), QStringLiteral("CEFUROXIME"));
    // The total is derived on load: 3 × 411.5 = 1234.5, while NEVER FLAGGED has quantity 2 but no
    // cost, so its total is 0.
    EXPECT_DOUBLE_EQ(record.valueAt(0, QStringLiteral("TOTAL")).toDouble(), 1234.5);
    EXPECT_EQ(record.valueAt(0, QStringLiteral("DOSAGE")).toString(), QStringLiteral("500 MG"));
    EXPECT_EQ(record.valueAt(0, QStringLiteral("FREQ")).toString(), QStringLiteral("TID"));
    EXPECT_EQ(record.valueAt(0, QStringLiteral("FORMDESCRIPTION")).toString(), QStringLiteral("TABLET"));
    EXPECT_EQ(record.valueAt(0, QStringLiteral("NOGENERIC")).toString(), QStringLiteral("N"));
    // Each loaded line points back to its admission through REFID and carries a stored ID above 0.
    EXPECT_EQ(record.valueAt(0, QStringLiteral("REFID")).toLongLong(), admission);
    EXPECT_GT(record.valueAt(0, QStringLiteral("ID")).toLongLong(), 0);
    EXPECT_EQ(record.valueAt(1, QStringLiteral("GENERICDESCRIPTION")).toString(), QStringLiteral("NEVER FLAGGED"));
    EXPECT_DOUBLE_EQ(record.valueAt(1, QStringLiteral("TOTAL")).toDouble(), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Engines, Cf4Preparation, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test
