// What the referral form and letter take from the admission, the hospital and the CF4: every
// checked finding, one medicine a line, CR LF line breaks and no control character, the
// receiving physician and the dates of referral kept once entered, over-long texts cut and
// named once.
#include "MemTable.h"
#include "Schema.h"
#include "dm1/ReferralFill.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace qor;
using namespace qor::documents;

namespace {

// A memory table with the columns of a hospital table, one empty row started.
class Row : public MemTable {
public:
    // Takes its columns from the schema of the named hospital table; the one appended row is the
    // row every setValue and text call works on.
    explicit Row(const char* table) : MemTable(QLatin1String(table), schema::fieldsOf(QLatin1String(table)), true)
    {
        append();
    }
};

// A CF4 with nothing of the examination ticked.
class Summary {
public:
    // All examination columns start empty, so only what set() writes counts as checked.
    Summary() : rows("HIS_PHICCF4") {}
    // Writes each column into the single row and returns the same Summary, so calls can be chained
    // with lines().
    Summary& set(const QVariantMap& columns)
    {
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            rows.setValue(it.key(), it.value());
        return *this;
    }
    // Splits the composed examination on CR LF; every case expects nine sections.
    QStringList lines() const { return referralExamination(rows).split(QStringLiteral("\r\n")); }
    // Public so a test can pass the row itself to copyLetterFromSummary.
    Row rows;
};

// Any Unicode control character other than CR and LF counts, which includes tab.
bool hasControlCharacters(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control && c != u'\r' && c != u'\n')
            return true;
    return false;
}

} // namespace

// LF, CR LF and a lone CR all become one CR LF; other control characters are dropped while tab is
// kept.
TEST(ReferralFill, MemoTextBreaksLinesWithCrLfAndDropsControlCharacters)
{
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("A\nB"), QStringLiteral("A\r\nB")},
        {QStringLiteral("A\r\nB"), QStringLiteral("A\r\nB")},
        {QStringLiteral("A\rB"), QStringLiteral("A\r\nB")},
        {QStringLiteral("A\n") + QChar(30) + QStringLiteral("B"), QStringLiteral("A\r\nB")},
        {QStringLiteral("A\tB") + QChar(7), QStringLiteral("A\tB")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(memoText(c.in), c.out) << c.in.toStdString();
}

TEST(ReferralFill, ExaminationListsEveryCheckedFinding)
{
    const struct {
        QVariantMap summary;
        int line; // 0 general survey, 1 vital signs, 2 HEENT ... 8 neurological
        const char* expected;
    } cases[] = {
        {{{"HEENTICTERIC", "Y"}, {"HEENTPALE", "Y"}}, 2, "Heen: Icteric Sclerae, Pale Conjuctivae"},
        {{{"HEENTEN", "Y"}}, 2, "Heen: Essentially Normal"},
        // Essentially normal no longer hides a checked finding.
        {{{"HEENTEN", "Y"}, {"HEENTICTERIC", "Y"}}, 2, "Heen: Icteric Sclerae"},
        {{{"HEENOTH", "DRY LIPS"}}, 2, "Heen: DRY LIPS"},
        {{{"HEENTSUNKENEB", "Y"}, {"HEENOTH", "DRY LIPS"}}, 2, "Heen: Sunken eyeballs, DRY LIPS"},
        {{{"ABDOTHERS", "SOFT"}}, 5, "Abdomen: SOFT"},
        {{{"ABDUTERINE", "Y"}, {"ABDMASS", "Y"}}, 5, "Abdomen: Palpable mass(es), Uterine contraction"},
        {{{"GUBLOOD", "Y"}, {"GUCERVICAL", "Y"}}, 6, "GU(IE):Blood stained in examining finger, Cervical dilatation"},
        {{{"SKINEDEMA", "Y"}, {"SKINPOOR", "Y"}, {"SKINEN", "N"}}, 7, "Skin: Edima/swelling, Poor skin turgor"},
        {{{"NEUROEN", "Y"}}, 8, "Neuro-Exam: Essentially Normal"},
        {{{"CVSMURMUR", "Y"}}, 4, "Cvs: Murmur"},
        {{{"CHESTWHEEZING", "Y"}, {"CHESTRALES", "Y"}}, 3, "Chest/Lungs: Rales/crackles/rhonchi, Wheezes"},
        {{{"GENAWAKE", "Y"}}, 0, "General Survey: Awake and Alert"},
        {{{"GENALTEREDSENSORIUM", "Y"}, {"GENALTEREDSENSORIUMTXT", "DROWSY"}}, 0,
         "General Survey: Altered Sensoriom, DROWSY"},
        {{{"GENALTEREDSENSORIUMTXT", "DROWSY"}}, 0, "General Survey: DROWSY"},
        {{{"SYSTOLIC", "120"}, {"DIALOTIC", "80"}, {"VITALHR", "88"}, {"VITALRR", "20"}, {"VITALTEMP", "37.5"}}, 1,
         "Vital Signs BP: 120/80 HR: 88 RR: 20 TEMP: 37.5"},
    };
    for (const auto& c : cases) {
        Summary summary;
        const QStringList lines = summary.set(c.summary).lines();
        ASSERT_EQ(lines.size(), 9);
        EXPECT_EQ(lines[c.line], QLatin1String(c.expected)) << c.expected;
        for (int i = 2; i < 9; ++i) {
            if (i != c.line) {
                EXPECT_TRUE(lines[i].isEmpty()) << c.expected << " line " << i;
            }
        }
    }
}

TEST(ReferralFill, MedicinesStandOneALine)
{
    MemTable drugs(QStringLiteral("tb_Drugs"),
                   {fFloat(QStringLiteral("QTY")), fStr(QStringLiteral("GENERICDESCRIPTION"), 500),
                    fStr(QStringLiteral("DOSAGE"), 255), fFix(QStringLiteral("FREQ"), 50), fFix(QStringLiteral("ROUTE"), 50)},
                   true);
    drugs.appendRow({{"GENERICDESCRIPTION", "PARACETAMOL"}, {"QTY", 10.0}, {"DOSAGE", "500MG"}, {"FREQ", "Q4H"}, {"ROUTE", "ORAL"}});
    drugs.appendRow({{"GENERICDESCRIPTION", "CEFTRIAXONE"}, {"QTY", 2.5}, {"DOSAGE", "1G"}, {"FREQ", "Q12H"}, {"ROUTE", "IV"}});
    drugs.appendRow({{"GENERICDESCRIPTION", "OMEPRAZOLE"}, {"QTY", 7.0}, {"DOSAGE", "40MG"}, {"FREQ", "OD"}, {"ROUTE", "ORAL"}});
    // Quantities print without a trailing zero (10.0 as "10", 2.5 as "2.5"), and lines are joined
    // by CR LF with no break after the last.
    EXPECT_EQ(referralMedicines(drugs), "PARACETAMOL 10 500MG, Q4H, ORAL\r\n"
                                        "CEFTRIAXONE 2.5 1G, Q12H, IV\r\n"
                                        "OMEPRAZOLE 7 40MG, OD, ORAL");
    MemTable none(QStringLiteral("tb_Drugs"), {fStr(QStringLiteral("GENERICDESCRIPTION"), 500)}, true);
    // A table with no rows gives a null string, not just an empty one.
    EXPECT_EQ(referralMedicines(none), QString());
}

TEST(ReferralFill, CourseInTheWardDatesEachOrder)
{
    MemTable orders(QStringLiteral("brw_docorders"),
                    {fTs(QStringLiteral("DATEORDERED")), fMemo(QStringLiteral("DOCTORSORDER"))}, true);
    orders.appendRow({{"DATEORDERED", QDateTime(QDate(2020, 3, 1), QTime(8, 0))}, {"DOCTORSORDER", "CBC\nURINALYSIS"}});
    orders.appendRow({{"DATEORDERED", QDateTime(QDate(2020, 3, 2), QTime(9, 0))}, {"DOCTORSORDER", "IVF"}});
    // Each order starts with its MM/dd/yyyy date and "-" on a line of its own, LF inside the order
    // becomes CR LF, and unlike the medicines every order ends with a break.
    EXPECT_EQ(referralCourse(orders), "03/01/2020-\r\nCBC\r\nURINALYSIS\r\n03/02/2020-\r\nIVF\r\n");
}

// A composed text longer than its column is cut to it and its field named once, however many
// times it is copied.
TEST(ReferralFill, OverLongCopiesAreCutAndNamedOnce)
{
    // History is only 10 characters wide and the examination 40, so both composed texts overflow.
    MemTable letter(QStringLiteral("letter"),
                    {fStr(QStringLiteral("HISTORYOFPRESENTILLNESS"), 10), fStr(QStringLiteral("FINALDIAGNOSIS"), 100),
                     fMemo(QStringLiteral("COURSEINTHEWARD")), fStr(QStringLiteral("MEDICATIONGIVEN"), 100),
                     fStr(QStringLiteral("PHYSICALEXAMINATION"), 40)},
                    true);
    letter.append();
    Summary summary;
    summary.set({{"HEENTICTERIC", "Y"}, {"HEENTPALE", "Y"}, {"SKINEDEMA", "Y"}});
    MemTable admission(QStringLiteral("adm"), {fFix(QStringLiteral("PRINCIPALDIAGNOSIS"), 255)}, true);
    admission.appendRow({{"PRINCIPALDIAGNOSIS", "DENGUE FEVER"}});
    MemTable orders(QStringLiteral("orders"), {fTs(QStringLiteral("DATEORDERED")), fMemo(QStringLiteral("DOCTORSORDER"))}, true);
    MemTable drugs(QStringLiteral("drugs"), {fStr(QStringLiteral("GENERICDESCRIPTION"), 500)}, true);
    CopyResult result;
    // Copied twice into the same result, so any field shortened both times must still be named
    // once.
    for (int i = 0; i < 2; ++i)
        copyLetterFromSummary(letter, QStringLiteral("FEVER FOR THREE DAYS\nWITH CHILLS"), admission, orders, drugs,
                              &summary.rows, result);
    EXPECT_EQ(result.shortened, (QStringList{"History of Present Illness", "Physical Examination"}));
    // The history is cut to its first 10 characters, before its line break.
    EXPECT_EQ(letter.text(QStringLiteral("HISTORYOFPRESENTILLNESS")), "FEVER FOR ");
    // Three findings on two sections run past 40 characters, so the text is cut to exactly the
    // column width.
    EXPECT_EQ(letter.text(QStringLiteral("PHYSICALEXAMINATION")).size(), 40);
    // The principal diagnosis fits in 100 characters and is copied whole.
    EXPECT_EQ(letter.text(QStringLiteral("FINALDIAGNOSIS")), "DENGUE FEVER");
    // Without orders a course typed by hand stays; without a stored summary the examination does.
    letter.setValue(QStringLiteral("COURSEINTHEWARD"), QStringLiteral("TYPED"));
    letter.setValue(QStringLiteral("PHYSICALEXAMINATION"), QStringLiteral("TYPED"));
    // Empty orders and no summary row leave the typed values as they are.
    copyLetterFromSummary(letter, QString(), admission, orders, drugs, nullptr, result);
    EXPECT_EQ(letter.text(QStringLiteral("COURSEINTHEWARD")), "TYPED");
    EXPECT_EQ(letter.text(QStringLiteral("PHYSICALEXAMINATION")), "TYPED");
    // No control character is left in any copied column, including the cut ones.
    for (const char* column : {"HISTORYOFPRESENTILLNESS", "PHYSICALEXAMINATION", "MEDICATIONGIVEN"})
        EXPECT_FALSE(hasControlCharacters(letter.text(QLatin1String(column)))) << column;
}

TEST(ReferralFill, TheFormKeepsWhatWasEnteredAndRefreshesTheRest)
{
    // An empty row with the columns of the referral form table.
    Row form("HIS_REFFERALFORM");
    MemTable admission(QStringLiteral("adm"),
                       {fStr(QStringLiteral("PATNAME"), 100), fInt(QStringLiteral("AGEYY")), fTs(QStringLiteral("DOB")),
                        fFix(QStringLiteral("ATNDGPHYSNAME"), 60)},
                       true);
    admission.appendRow({{"PATNAME", "CRUZ, JUAN"}, {"AGEYY", 40}, {"DOB", QDateTime(QDate(1980, 5, 6), QTime(7, 30))},
                         {"ATNDGPHYSNAME", "DR. SANTOS"}});
    Row company("SYS_COMPANYLIST");
    // The empty barangay is left out of the address instead of leaving an empty part between
    // commas.
    for (auto [column, value] : {std::pair{"NAME", "ST. LUKE"}, {"NOSTREET", "12 RIZAL ST"}, {"BARANGAY", ""},
                                 {"CITY", "CEBU"}, {"PROVINCE", "CEBU"}, {"ZIPCODE", "6000"},
                                 {"PHICACCREDITATIONNO", "H123"}})
        company.setValue(QLatin1String(column), QLatin1String(value));
    const QDateTime first(QDate(2021, 1, 2), QTime(10, 15, 42));
    CopyResult result;
    // The admission id 7 is written into HOSPRECID.
    fillReferralForm(form, 7, admission, company, QStringLiteral("DR. REYES"), first, result);
    EXPECT_EQ(form.value(QStringLiteral("HOSPRECID")).toLongLong(), 7);
    EXPECT_EQ(form.text(QStringLiteral("PIPATIENTNAME")), "CRUZ, JUAN");
    EXPECT_EQ(form.value(QStringLiteral("PIAGE")).toInt(), 40);
    // The date of birth keeps only its date; the time becomes midnight.
    EXPECT_EQ(form.value(QStringLiteral("PIDOB")).toDateTime(), QDateTime(QDate(1980, 5, 6), QTime(0, 0)));
    EXPECT_EQ(form.text(QStringLiteral("RFHCIADDRESS")), "12 RIZAL ST, CEBU, CEBU, 6000");
    EXPECT_EQ(form.text(QStringLiteral("RFHCI")), "ST. LUKE");
    EXPECT_EQ(form.text(QStringLiteral("RFHCIPHICNO")), "H123");
    EXPECT_EQ(form.text(QStringLiteral("RFATNDNGPHYSICIAN")), "DR. SANTOS");
    EXPECT_EQ(form.text(QStringLiteral("RHCIRECIEVINGPHYSCIAN")), "DR. REYES");
    EXPECT_EQ(form.value(QStringLiteral("RFDATE")).toDateTime().date(), first.date());
    // The referral time keeps hours and minutes, so 10:15:42 becomes 10:15.
    EXPECT_EQ(form.value(QStringLiteral("RFTIME")).toTime(), QTime(10, 15));

    // The next day: the patient's name was corrected and another physician typed in.
    form.setValue(QStringLiteral("RHCIRECIEVINGPHYSCIAN"), QStringLiteral("DR. LIM OF CEBU DOCTORS"));
    // The admission row must be put in edit mode before its name can change.
    admission.edit();
    admission.setValue(QStringLiteral("PATNAME"), QStringLiteral("DELA CRUZ, JUAN"));
    // A refill a day later updates the patient data but keeps the typed receiving physician and
    // the first referral date.
    fillReferralForm(form, 7, admission, company, QStringLiteral("DR. REYES"), first.addDays(1), result);
    EXPECT_EQ(form.text(QStringLiteral("PIPATIENTNAME")), "DELA CRUZ, JUAN");
    EXPECT_EQ(form.text(QStringLiteral("RHCIRECIEVINGPHYSCIAN")), "DR. LIM OF CEBU DOCTORS");
    EXPECT_EQ(form.value(QStringLiteral("RFDATE")).toDateTime().date(), first.date());
    // Nothing here is longer than its column, so no field is named as shortened.
    EXPECT_TRUE(result.shortened.isEmpty());
}
