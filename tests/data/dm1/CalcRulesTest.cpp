// The calculation rules of the data module, called as plain functions of a row.
#include "dm1/CalcFields.h"
#include "dm1/Tdm_1.h"

#include <gtest/gtest.h>

using namespace qor;
using namespace qor::calc;

namespace {

// A field missing from out reads as an empty string here, the same as one set to "", so tests
// using s cannot tell an absent key from an empty one.
QString s(const CalcRow& out, const char* field) { return out.value(QLatin1String(field)).toString(); }
QVariant v(const CalcRow& out, const char* field) { return out.value(QLatin1String(field)); }

// Builds a local date-time to the minute; seconds are zero.
QDateTime at(int y, int mo, int d, int h, int mi) { return QDateTime(QDate(y, mo, d), QTime(h, mi)); }

} // namespace

// Expected boxes for one time of day. h1 and h2 are the two digits of the twelve-hour hour, min1
// and min2 are the digits of the minutes, and text is the expected time text.
struct MomentCase {
    const char* label;
    QTime time;
    int h1, h2, min1, min2;
    const char* meridiem; // the marker that is set: "AM" or "PM"
    const char* text;
};

class PatientMoments : public ::testing::TestWithParam<MomentCase> {};

TEST_P(PatientMoments, BoxesOfAdmissionAndDischargeFollowTheTwelveHourClock)
{
    const MomentCase& c = GetParam();
    const QDateTime moment(QDate(2024, 3, 7), c.time);
    // The same moment is checked twice. With the ADM prefix, the row holds only the admission
    // time. With the DIS prefix, the row also holds a discharge at that moment, so both sets of
    // boxes come from one rule.
    for (const char* prefix : {"ADM", "DIS"}) {
        CalcRow row{{QStringLiteral("DATETIMEADMITTED"), moment}};
        if (QLatin1String(prefix) == QLatin1String("DIS"))
            row.insert(QStringLiteral("DATETIMEDISCHARGED"), moment);
        const CalcRow out = brw_PatientCalcFields(row);
        const QString p = QLatin1String(prefix);
        EXPECT_EQ(out.value(p + "H1").toInt(), c.h1) << prefix;
        EXPECT_EQ(out.value(p + "H2").toInt(), c.h2) << prefix;
        EXPECT_EQ(out.value(p + "MIN1").toInt(), c.min1) << prefix;
        EXPECT_EQ(out.value(p + "MIN2").toInt(), c.min2) << prefix;
        // March 7 gives month digits 0 and 3 and a second day digit of 7. The first day digit is
        // not checked.
        EXPECT_EQ(out.value(p + "M1").toInt(), 0);
        EXPECT_EQ(out.value(p + "M2").toInt(), 3);
        EXPECT_EQ(out.value(p + "D2").toInt(), 7);
        // The four year boxes are put back together as 2*1000 + 0*100 + 2*10 + 4 = 2024.
        EXPECT_EQ(out.value(p + "Y1").toInt() * 1000 + out.value(p + "Y2").toInt() * 100
                      + out.value(p + "Y3").toInt() * 10 + out.value(p + "Y4").toInt(),
                  2024);
        const bool am = QLatin1String(c.meridiem) == QLatin1String("AM");
        // "P" marks the ticked box, and the other marker holds an empty string.
        EXPECT_EQ(out.value(p + "AM").toString(), am ? "P" : "");
        EXPECT_EQ(out.value(p + "PM").toString(), am ? "" : "P");
        // The time text goes to TIME for AM and to TIMEPM for PM, and the other key must be
        // absent, not just empty.
        EXPECT_EQ(out.value(p + (am ? "TIME" : "TIMEPM")).toString(), QLatin1String(c.text));
        EXPECT_FALSE(out.contains(p + (am ? "TIMEPM" : "TIME")));
    }
}

// Traces: 00:15 reads as 12:15 AM, so the hour digits are 1 and 2. 13:05 reads as 01:05 PM, giving
// 0 and 1. 12:00 counts as PM with hour 12. 11:59 stays AM with digits 1, 1, 5 and 9.
INSTANTIATE_TEST_SUITE_P(Times, PatientMoments,
                         ::testing::Values(MomentCase{"quarterPastMidnight", QTime(0, 15), 1, 2, 1, 5, "AM", "12:15 AM"},
                                           MomentCase{"fivePastOne", QTime(13, 5), 0, 1, 0, 5, "PM", "01:05 PM"},
                                           MomentCase{"noon", QTime(12, 0), 1, 2, 0, 0, "PM", "12:00 PM"},
                                           MomentCase{"beforeNoon", QTime(11, 59), 1, 1, 5, 9, "AM", "11:59 AM"}),
                         [](const auto& info) { return std::string(info.param.label); });

// With a null discharge time, no key starting with DIS is produced. No disposition marker appears
// either, even though DISPOSITION says EXPIRED.
TEST(PatientCalcFields, StillAdmittedHasNoDischargeBoxesAndNoDisposition)
{
    const CalcRow out = brw_PatientCalcFields({{QStringLiteral("DATETIMEADMITTED"), at(2024, 3, 7, 9, 30)},
                                               {QStringLiteral("DATETIMEDISCHARGED"), QVariant()},
                                               {QStringLiteral("DISPOSITION"), QStringLiteral("EXPIRED")}});
    for (auto it = out.cbegin(); it != out.cend(); ++it)
        EXPECT_FALSE(it.key().startsWith(QLatin1String("DIS"))) << it.key().toStdString();
    for (const char* marker : {"IMPROVED", "HAMA", "EXPIRED", "ABSCONDED", "TRANSFERRED"})
        EXPECT_FALSE(out.contains(QLatin1String(marker))) << marker;
}

struct DispositionCase {
    const char* disposition;
    // When marker is null, the case expects no marker to be ticked.
    const char* marker; // null: no marker
};

class PatientDisposition : public ::testing::TestWithParam<DispositionCase> {};

// Exactly one of the five markers, the expected one, holds "P"; every other marker reads as empty.
TEST_P(PatientDisposition, DischargedPatientGetsOneMarker)
{
    const CalcRow out = brw_PatientCalcFields({{QStringLiteral("DATETIMEADMITTED"), at(2024, 3, 1, 8, 0)},
                                               {QStringLiteral("DATETIMEDISCHARGED"), at(2024, 3, 5, 10, 0)},
                                               {QStringLiteral("DISPOSITION"), QLatin1String(GetParam().disposition)}});
    for (const char* marker : {"IMPROVED", "HAMA", "EXPIRED", "ABSCONDED", "TRANSFERRED"}) {
        const bool expected = GetParam().marker && QLatin1String(marker) == QLatin1String(GetParam().marker);
        EXPECT_EQ(s(out, marker), expected ? "P" : "") << marker;
    }
}

// DISCHARGE ticks the IMPROVED marker. Matching is case-sensitive, so "expired" ticks nothing, and
// WELL BABY matches none of the five markers.
INSTANTIATE_TEST_SUITE_P(Names, PatientDisposition,
                         ::testing::Values(DispositionCase{"IMPROVED", "IMPROVED"},
                                           DispositionCase{"DISCHARGE", "IMPROVED"},
                                           DispositionCase{"HAMA", "HAMA"}, DispositionCase{"EXPIRED", "EXPIRED"},
                                           DispositionCase{"ABSCONDED", "ABSCONDED"},
                                           DispositionCase{"TRANSFERRED", "TRANSFERRED"},
                                           DispositionCase{"WELL BABY", nullptr},
                                           DispositionCase{"expired", nullptr}));

// Sex matches only in upper case, so "male" ticks neither box. MI keeps the first letter's case
// and adds a dot. A middle name or transfer reason made only of blanks counts as empty, so only
// TRANSNO is ticked.
TEST(PatientCalcFields, SexMiddleInitialAndTransfer)
{
    struct Case {
        const char* sex;
        const char* middle;
        const char* reason;
        const char* sexM;
        const char* sexF;
        const char* mi;
        const char* transYes;
        const char* transNo;
    } cases[] = {
        {"MALE", "SANTOS", "FOR CT SCAN", "P", "", "S.", "P", ""},
        {"FEMALE", "  ", "   ", "", "P", "", "", "P"},
        {"male", "reyes", "", "", "", "r.", "", "P"},
    };
    for (const Case& c : cases) {
        const CalcRow out = brw_PatientCalcFields({{QStringLiteral("SEX"), QLatin1String(c.sex)},
                                                   {QStringLiteral("MIDDLENAME"), QLatin1String(c.middle)},
                                                   {QStringLiteral("TRANSREASON"), QLatin1String(c.reason)}});
        EXPECT_EQ(s(out, "SEXM"), c.sexM) << c.sex;
        EXPECT_EQ(s(out, "SEXF"), c.sexF) << c.sex;
        EXPECT_EQ(s(out, "MI"), c.mi) << c.middle;
        EXPECT_EQ(s(out, "TRANSYES"), c.transYes) << c.reason;
        EXPECT_EQ(s(out, "TRANSNO"), c.transNo) << c.reason;
    }
}

// The expected texts show the non-empty parts upper-cased and joined by ", ": an empty barangay is
// dropped together with its separator, and when every part is blank the address is empty. ZIPCODE
// is supplied but appears in no expected address.
TEST(AddressCalcFields, NonEmptyPartsUpperCasedWithoutDoubledSeparators)
{
    struct Case {
        const char *street, *barangay, *city, *province, *address;
    } cases[] = {
        {"12 Rizal St", "", "Tarlac City", "Tarlac", "12 RIZAL ST, TARLAC CITY, TARLAC"},
        {"12 Rizal St", "San Roque", "Tarlac City", "", "12 RIZAL ST, SAN ROQUE, TARLAC CITY, "},
        {"", "  ", "", "", ""},
    };
    for (const Case& c : cases) {
        const CalcRow row{{QStringLiteral("NOSTREET"), QLatin1String(c.street)},
                          {QStringLiteral("BARANGAY"), QLatin1String(c.barangay)},
                          {QStringLiteral("CITY"), QLatin1String(c.city)},
                          {QStringLiteral("PROVINCE"), QLatin1String(c.province)},
                          {QStringLiteral("ZIPCODE"), QStringLiteral("2300")}};
        // Both calculation functions must build the same address from the same row.
        EXPECT_EQ(s(qry_HospRecCalcFields(row), "ADDRESS"), QLatin1String(c.address));
        EXPECT_EQ(s(brw_HCICalcFields(row), "ADDRESS"), QLatin1String(c.address));
    }
}

TEST(HospRecCalcFields, GenderLetterOnlyForUpperCaseSex)
{
    // Only exact upper-case MALE and FEMALE give a letter; lower case and empty give "".
    const std::pair<const char*, const char*> cases[] = {{"MALE", "M"}, {"FEMALE", "F"}, {"female", ""}, {"", ""}};
    for (const auto& [sex, gender] : cases)
        EXPECT_EQ(s(qry_HospRecCalcFields({{QStringLiteral("SEX"), QLatin1String(sex)}}), "GENDER"), gender) << sex;
}

TEST(HciCalcFields, AccreditationNumberOneCharacterPerBox)
{
    // Only the first nine characters fill ACC1 to ACC9, so "XYZ" is dropped. A shorter number
    // fills only as many boxes as it has characters: "H12" stops at ACC3, and ACC4 is absent.
    const CalcRow full = brw_HCICalcFields({{QStringLiteral("PHICACCREDITATIONNO"), QStringLiteral("H12345678XYZ")}});
    const char* expected[] = {"H", "1", "2", "3", "4", "5", "6", "7", "8"};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(full.value(QStringLiteral("ACC%1").arg(i + 1)).toString(), expected[i]);
    const CalcRow shortNo = brw_HCICalcFields({{QStringLiteral("PHICACCREDITATIONNO"), QStringLiteral("H12")}});
    EXPECT_EQ(s(shortNo, "ACC3"), "2");
    EXPECT_FALSE(shortNo.contains(QStringLiteral("ACC4")));
}

TEST(IpdListCalcFields, RowTexts)
{
    const CalcRow out = brw_IpdListCalcFields({{QStringLiteral("LASTNAME"), QStringLiteral("DELA CRUZ")},
                                               {QStringLiteral("FIRSTNAME"), QStringLiteral("JUAN")},
                                               {QStringLiteral("MIDDLENAME"), QStringLiteral("SANTOS")},
                                               {QStringLiteral("NOSTREET"), QStringLiteral("12 Rizal")},
                                               {QStringLiteral("BARANGAY"), QString()},
                                               {QStringLiteral("CITY"), QStringLiteral("Tarlac")},
                                               {QStringLiteral("PROVINCE"), QVariant()},
                                               {QStringLiteral("ZIPCODE"), QStringLiteral("2300")},
                                               {QStringLiteral("TRANSREASON"), QStringLiteral("  ")},
                                               {QStringLiteral("DATETIMEADMITTED"), at(2024, 3, 7, 0, 15)},
                                               {QStringLiteral("DISPOSITIONID"), 6}});
    // The name is built as last name, comma, first name, then middle name.
    EXPECT_EQ(s(out, "PATNAME"), "DELA CRUZ, JUAN SANTOS");
    // Unlike the printed address, this list text keeps the original case, includes the zip code,
    // and turns empty or null parts into empty slots between separators.
    EXPECT_EQ(s(out, "ADRESS"), "12 Rizal, , Tarlac, , 2300"); // separators stand for empty parts
    EXPECT_EQ(s(out, "TRANSNO"), "P");
    EXPECT_FALSE(out.contains(QStringLiteral("TRANSYES")));
    EXPECT_EQ(s(out, "ADMITTED"), "03/07/2024");
    // DATE is present only for a discharged row, and MEDABSDISCHARGE says STILL ADMITTED instead.
    // DISPOSITIONID 6 gives IMPROVED.
    EXPECT_FALSE(out.contains(QStringLiteral("DATE")));
    EXPECT_EQ(s(out, "MEDABSDISCHARGE"), "STILL ADMITTED");
    EXPECT_EQ(s(out, "DISPOSITION"), "IMPROVED");

    const CalcRow discharged = brw_IpdListCalcFields({{QStringLiteral("DATETIMEDISCHARGED"), at(2024, 12, 31, 23, 59)},
                                                      {QStringLiteral("TRANSREASON"), QStringLiteral("REFERRED")}});
    // A discharge time of 2024-12-31 23:59 becomes the MM/dd/yyyy text used for both DATE and
    // MEDABSDISCHARGE. A non-blank transfer reason ticks TRANSYES.
    EXPECT_EQ(s(discharged, "DATE"), "12/31/2024");
    EXPECT_EQ(s(discharged, "MEDABSDISCHARGE"), "12/31/2024");
    EXPECT_EQ(s(discharged, "TRANSYES"), "P");
}

TEST(IpdListCalcFields, DispositionNames)
{
    // Ids 1 to 9 each have a name. 0, 10 and a null id all give an empty name rather than failing.
    const std::pair<QVariant, const char*> cases[] = {
        {1, "DISCHARGED"}, {2, "TRANSFFERED"}, {3, "HAMA"}, {4, "ABSCONDED"}, {5, "UNIMPROVED"},
        {6, "IMPROVED"},   {7, "EXPIRED"},     {8, "WELL BABY"}, {9, "OTHERS"}, {0, ""},
        {10, ""},          {QVariant(), ""}};
    for (const auto& [id, name] : cases)
        EXPECT_EQ(dispositionName(id), QLatin1String(name)) << id.toString().toStdString();
}

TEST(SummaryCalcFields, NotApplicableMarkOnlyForY)
{
    const std::pair<QVariant, const char*> cases[] = {
        {QStringLiteral("Y"), "P"}, {QStringLiteral("N"), ""}, {QVariant(), ""}, {QStringLiteral("y"), ""}};
    for (const auto& [flag, mark] : cases)
        EXPECT_EQ(s(qry_RFACalcFields({{QStringLiteral("OBAPPLICABLE"), flag}}), "OBGYN_NAY"), mark);
}

TEST(UserCalcFields, DoctorWhenPhysicianIdIsOneOrMore)
{
    // ISDOCTOR is true only for a PFID of 1 or more; 0, null and -3 are all false.
    const std::pair<QVariant, bool> cases[] = {{0, false}, {QVariant(), false}, {5, true}, {1, true}, {-3, false}};
    for (const auto& [pfid, doctor] : cases)
        EXPECT_EQ(v(qry_UserCalcFields({{QStringLiteral("PFID"), pfid}}), "ISDOCTOR").toBool(), doctor)
            << pfid.toString().toStdString();
}

TEST(DocOrderCalcFields, OrderedOnIsTheOrderDate)
{
    EXPECT_EQ(s(brw_DocOrderCalcFields({{QStringLiteral("DATEORDERED"), at(2024, 2, 9, 16, 40)}}), "ORDEREDON"),
              "02/09/2024");
    // A null order date leaves ORDEREDON out entirely rather than setting it to an empty text.
    EXPECT_FALSE(brw_DocOrderCalcFields({{QStringLiteral("DATEORDERED"), QVariant()}}).contains("ORDEREDON"));
}

TEST(MedAbsCalcFields, CreationDateOrElseTheServersDate)
{
    // The clock callback counts its calls, so the test can show that the server's date is read
    // only when it is needed.
    int clockReads = 0;
    auto server = [&clockReads] {
        ++clockReads;
        return at(2025, 1, 2, 3, 4);
    };
    // A creation time of 22:00 on May 6 keeps its own date, and the clock is not called at all.
    EXPECT_EQ(v(qry_MedAbsCalcFields({{QStringLiteral("CREATEDDATETIME"), at(2024, 5, 6, 22, 0)}}, server), "DATE"),
              QDate(2024, 5, 6));
    EXPECT_EQ(clockReads, 0);
    // With a null creation time, the date part of the clock's value is used, and the clock is
    // called exactly once.
    EXPECT_EQ(v(qry_MedAbsCalcFields({{QStringLiteral("CREATEDDATETIME"), QVariant()}}, server), "DATE"),
              QDate(2025, 1, 2));
    EXPECT_EQ(clockReads, 1);
}

// One drug line as input: qty, cost, total and the four texts. dqty, totalCost and dosageDesc are
// the texts the line is expected to produce.
struct DrugCase {
    const char* label;
    double qty, cost, total;
    const char *form, *dosage, *freq, *route;
    const char *dqty, *totalCost, *dosageDesc;
};

class DrugTexts : public ::testing::TestWithParam<DrugCase> {};

TEST_P(DrugTexts, ComposedFromTheLine)
{
    const DrugCase& c = GetParam();
    // A fixed US English locale makes the grouping and decimal characters in the expected money
    // texts independent of the machine.
    QLocale english(QLocale::English, QLocale::UnitedStates);
    const CalcRow out = tb_DrugsCalcFields({{QStringLiteral("QTY"), c.qty},
                                            {QStringLiteral("COST"), c.cost},
                                            {QStringLiteral("TOTAL"), c.total},
                                            {QStringLiteral("FORMDESCRIPTION"), QLatin1String(c.form)},
                                            {QStringLiteral("DOSAGE"), QLatin1String(c.dosage)},
                                            {QStringLiteral("FREQ"), QLatin1String(c.freq)},
                                            {QStringLiteral("ROUTE"), QLatin1String(c.route)}},
                                           english);
    EXPECT_EQ(s(out, "DQTY"), QLatin1String(c.dqty));
    EXPECT_EQ(s(out, "TOTALCOST"), QLatin1String(c.totalCost));
    EXPECT_EQ(s(out, "DOSAGEDESC"), QLatin1String(c.dosageDesc));
}

// In every case TOTAL equals qty times cost, so these cases cannot show which of the two the total
// text takes. DQTY keeps the form's case with a lower-case "(s)", while TOTALCOST and DOSAGEDESC
// are upper-cased. Blank dosage, frequency and route are dropped. The quantity 2.5 prints as is,
// and money always has two decimals with grouping, such as 1,234,567.50.
INSTANTIATE_TEST_SUITE_P(
    Lines, DrugTexts,
    ::testing::Values(
        DrugCase{"tablets", 3, 5, 15, "TABLET", "500 mg", "TID", "ORAL", "3 TABLET(s)", "Php 15.00 (P5.00 X 3 TABLET(S))",
                 "3 TABLET(S), 500 MG, TID, ORAL"},
        DrugCase{"capsules", 120, 12.5, 1500, "capsule", "", "", "", "120 capsule(s)",
                 "Php 1,500.00 (P12.50 X 120 CAPSULE(S))", "120 CAPSULE(S)"},
        DrugCase{"noForm", 3, 0, 0, "", "", "", "", "3 (s)", "Php 0.00 (P0.00 X 3 (S))", "3 (S)"},
        DrugCase{"blankFrequency", 1, 8, 8, "VIAL", "1 G", "  ", "iv", "1 VIAL(s)", "Php 8.00 (P8.00 X 1 VIAL(S))",
                 "1 VIAL(S), 1 G, IV"},
        DrugCase{"fraction", 2.5, 1234567.5, 3086418.75, "ML", "5 ml", "q6", "iv", "2.5 ML(s)",
                 "Php 3,086,418.75 (P1,234,567.50 X 2.5 ML(S))", "2.5 ML(S), 5 ML, Q6, IV"}),
    [](const auto& info) { return std::string(info.param.label); });

// The locale the application formats with must not omit group separators: 1500 must print as 1,
// the separator, 500, the decimal point, then 00.
TEST(DrugTexts, WorkstationLocaleKeepsThousandsSeparators)
{
    const QLocale locale = workstationLocale();
    EXPECT_FALSE(locale.numberOptions() & QLocale::OmitGroupSeparator);
    EXPECT_EQ(locale.toString(1500.0, 'f', 2),
              QStringLiteral("1") + locale.groupSeparator() + QStringLiteral("500") + locale.decimalPoint()
                  + QStringLiteral("00"));
}

// The memory table computes DQTY when a row is appended and again when an edited row is posted.
// Clearing the form changes "3 TABLET(s)" to "3 (s)".
TEST(DrugTexts, MemoryTableComputesThemForEachRow)
{
    Tdm_1 module;
    module.tb_Drugs.open();
    module.tb_Drugs.appendRow({{QStringLiteral("QTY"), 3}, {QStringLiteral("FORMDESCRIPTION"), QStringLiteral("TABLET")}});
    EXPECT_EQ(module.tb_Drugs.text(QStringLiteral("DQTY")), "3 TABLET(s)");
    module.tb_Drugs.edit();
    module.tb_Drugs.setValue(QStringLiteral("FORMDESCRIPTION"), QString());
    module.tb_Drugs.post();
    EXPECT_EQ(module.tb_Drugs.text(QStringLiteral("DQTY")), "3 (s)");
}
