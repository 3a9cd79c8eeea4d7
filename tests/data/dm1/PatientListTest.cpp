// The patient list: its condition, the summary state of each admission and the counters.
#include "DataModuleFixture.h"

#include <set>

using namespace qor;
using namespace qor::test;

namespace {

const QDate kFrom(2024, 3, 1);
const QDate kTo(2024, 3, 31);

// One search and the exact set of admission ids it must return: admitted true asks for patients
// still in the ward and false for those discharged in the range, and filter 0, 1 and 2 search last
// name, first name and admission number.
struct ListCase {
    const char* label;
    bool admitted;
    int filter;
    const char* text;
    std::set<qlonglong> ids;
};

} // namespace

// Seven admissions and four summary rows, set up again for each engine in availableEngines().
class PatientListOnEngine : public DataModuleOnEngine {
protected:
    void SetUp() override
    {
        DataModuleOnEngine::SetUp();
        // Ids chosen so that "12" is inside some of them.
        admission(12, "DELA CRUZ", "JUAN", at(2024, 3, 10, 8, 0), {});
        // 112 and 120 contain "12" as digits, so the admission-number search for "12" matches all
        // three still-admitted ids.
        admission(112, "O'BRIEN", "MARIA", at(2024, 3, 11, 9, 0), {});
        admission(120, "SANTOS", "PEDRO", at(2024, 3, 12, 10, 0), {});
        admission(30, "REYES", "ANA", at(2024, 3, 2, 7, 0), at(2024, 3, 31, 23, 59, 0));
        admission(31, "GARCIA", "JOSE", at(2024, 3, 3, 7, 0), at(2024, 3, 31, 23, 59, 30));
        // Admitted before kFrom and never discharged, so no admitted search lists it.
        admission(32, "LOPEZ", "ROSA", at(2024, 2, 28, 23, 59), {});              // before the range
        // Cancelled, so no search lists it even though it falls in the range.
        admission(33, "CRUZ", "ELENA", at(2024, 3, 15, 12, 0), {}, "Y");          // cancelled
        // Summaries: 12 has a draft first and a posted second row, 120 is posted, 112 has none.
        summary(12, "N");
        summary(12, "Y");
        summary(120, "Y");
        summary(30, QString());
    }

    void admission(qlonglong id, const char* last, const char* first, const QDateTime& admitted,
                   const QDateTime& discharged, const char* cancelled = "N")
    {
        insert("HIS_HOSPITALRECORD", {{"ID", id},
                                      {"LASTNAME", last},
                                      {"FIRSTNAME", first},
                                      {"MIDDLENAME", "M"},
                                      {"DATETIMEADMITTED", admitted},
                                      {"DATETIMEDISCHARGED", discharged.isValid() ? QVariant(discharged) : QVariant()},
                                      {"DISPOSITIONID", 6},
                                      {"CANCELLED", cancelled}});
    }

    void summary(qlonglong admissionId, const QString& posted)
    {
        // The admission key is written as a floating value, so the list has to match summaries
        // whose key column holds a double.
        insert("HIS_PHICCF4", {{"HOSPITALRECORDID", double(admissionId)},
                               {"CF4POSTED", posted.isNull() ? QVariant() : QVariant(posted)}});
    }

    // What the main window's search does with the data module.
    std::set<qlonglong> search(bool admitted, int filter, const QString& text)
    {
        retarget(dm->brw_RFAStatus, dm->ipdListCondition(admitted, kFrom, kTo, filter, text, "HOSP"));
        dm->resetCounters();
        retarget(dm->brw_IpdList, dm->ipdListCondition(admitted, kFrom, kTo, filter, text, "D"));
        std::set<qlonglong> ids;
        for (int r = 0; r < dm->brw_IpdList.recordCount(); ++r)
            ids.insert(dm->brw_IpdList.valueAt(r, "ID").toLongLong());
        return ids;
    }
};

TEST_P(PatientListOnEngine, ConditionSelectsTheListedAdmissions)
{
    // Each case runs the full search sequence, so the status query and counters are refreshed
    // between cases.
    const ListCase cases[] = {
        {"admitted and still in the ward", true, 0, "", {12, 112, 120}},
        {"discharged up to 23:59:00 of the last day", false, 0, "", {30}},
        {"admission number containing 12", true, 2, "12", {12, 112, 120}},
        {"admission number exact digits", false, 2, "3", {30}},
        {"last name with a quote", true, 0, "O'BRIEN", {112}},
        {"last name any case", true, 0, "dela", {12}},
        {"user's wildcard kept", true, 0, "D_LA", {12}},
        {"first name", true, 1, "PEDRO", {120}},
        {"first name filter ignores last names", true, 1, "SANTOS", {}},
        {"blanks are part of the pattern", true, 0, " DELA ", {}},
    };
    // The label is printed on failure so the failing case can be found.
    for (const ListCase& c : cases)
        EXPECT_EQ(search(c.admitted, c.filter, QLatin1String(c.text)), c.ids) << c.label;
}

TEST_P(PatientListOnEngine, SummaryStateComesFromTheFirstSummaryRowAndIsCounted)
{
    // Still-admitted list: 12, 112 and 120.
    search(true, 0, "");
    std::map<qlonglong, QString> state;
    for (int r = 0; r < dm->brw_IpdList.recordCount(); ++r) {
        dm->brw_IpdList.setRecNo(r);
        // Reads the displayed text of CF4POSTED, the summary state shown in the list for that
        // admission.
        state[dm->brw_IpdList.value("ID").toLongLong()] = dm->brw_IpdList.text("CF4POSTED");
    }
    EXPECT_EQ(state[12], "N"); // the lower CF4.ID row is the draft
    // No summary row at all shows as "E" and is counted as empty.
    EXPECT_EQ(state[112], "E");
    EXPECT_EQ(state[120], "Y");
    // Three admissions give one posted (120), one draft (12) and one empty (112).
    EXPECT_EQ(dm->posted, 1);
    EXPECT_EQ(dm->draft, 1);
    EXPECT_EQ(dm->empty, 1);
    // Newest admission first.
    EXPECT_EQ(dm->brw_IpdList.valueAt(0, "ID").toLongLong(), 120);

    // A discharged summary with a null flag is a draft.
    search(false, 0, "");
    // The discharged list holds only admission 30, whose single summary row has a null flag, and
    // the current record is that row.
    EXPECT_EQ(dm->brw_IpdList.text("CF4POSTED"), "N");
    EXPECT_EQ(dm->brw_IpdList.text("DISPOSITION"), "IMPROVED");
    // DATE shows the discharge day of 30 in MM/dd/yyyy form, not its admission day of 03/02.
    EXPECT_EQ(dm->brw_IpdList.text("DATE"), "03/31/2024");
    EXPECT_EQ(dm->draft, 1);
    EXPECT_EQ(dm->posted + dm->empty, 0);
}

TEST_P(PatientListOnEngine, WithTheStatusQueryClosedNothingIsCounted)
{
    // With the status query closed, the list still opens but no summary state reaches it.
    dm->brw_RFAStatus.close();
    dm->resetCounters();
    retarget(dm->brw_IpdList, dm->ipdListCondition(true, kFrom, kTo, 0, "", "D"));
    // The three still-admitted rows are still listed.
    ASSERT_EQ(dm->brw_IpdList.recordCount(), 3);
    EXPECT_EQ(dm->brw_IpdList.text("CF4POSTED"), "");
    EXPECT_EQ(dm->posted + dm->draft + dm->empty, 0);
}

// Each engine becomes its own instance of the suite, named by engineLabel.
INSTANTIATE_TEST_SUITE_P(Engines, PatientListOnEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

TEST(PatientListCondition, BoundsAndSearchTextAreBoundValues)
{
    // The condition is built without a database, using only the SQLite dialect.
    const Condition cond =
        ipdListCondition(false, QDate(2024, 3, 1), QDate(2024, 3, 31), 0, "50%", "D", Dialect(Engine::Sqlite));
    EXPECT_EQ(cond.params.value("DATEFROM").toDateTime(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)));
    EXPECT_EQ(cond.params.value("DATETO").toDateTime(), QDateTime(QDate(2024, 3, 31), QTime(23, 59)));
    // The text is wrapped in % on both sides and the user's own % stays a wildcard, matching the
    // "D_LA" case above.
    EXPECT_EQ(cond.params.value("SEARCH").toString(), "%50%%");
    // The search text is a bound parameter and never appears in the SQL text.
    EXPECT_FALSE(cond.text.contains("50"));
    EXPECT_FALSE(cond.text.contains("DATETIMEDISCHARGED IS NULL"));
    // The still-in-ward clause appears only when admitted is true, and it is qualified by the
    // alias passed in, here "D".
    EXPECT_TRUE(ipdListCondition(true, {}, {}, 0, "", "D", Dialect(Engine::Sqlite)).text.contains("D.DATETIMEDISCHARGED IS NULL"));
}
