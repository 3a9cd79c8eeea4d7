// An admission's ICD-10 diagnoses: the code list searched by code and by title, codes added
// once and removed with the remover's stamp.
#include "DataModuleFixture.h"

#include "dm1/Diagnoses.h"

#include <QSqlQuery>

using namespace qor;
using namespace qor::test;

class Diagnoses : public DataModuleOnEngine {
protected:
    // Nine codes are seeded with fixed IDs so that code(id) can fetch them. E11.9, E11.65 and
    // E11.0 share the E11 start, but E11.0 is marked 'Y'. The descriptions mix upper and lower
    // case and hold a quote and a percent sign for the search cases.
    void SetUp() override
    {
        DataModuleOnEngine::SetUp();
        const struct {
            qlonglong id;
            const char* code;
            const char* description;
            const char* cancelled;
        } codes[] = {
            {1, "E11.9", "TYPE 2 DIABETES MELLITUS WITHOUT COMPLICATIONS", "N"},
            {2, "E11.65", "Type 2 diabetes mellitus with hyperglycemia", "N"},
            {3, "A01.0", "TYPHOID FEVER", "N"},
            {4, "A38", "Scarlet fever", "N"},
            {5, "R50.9", "FEVER, UNSPECIFIED", "N"},
            {6, "G30.9", "ALZHEIMER'S DISEASE, UNSPECIFIED", "N"},
            {7, "Z99.9", "DEPENDENCE ON 100% OXYGEN", "N"},
            {8, "E11.0", "TYPE 2 DIABETES MELLITUS WITH COMA (WITHDRAWN)", "Y"},
            {9, "J18.9", "PNEUMONIA, UNSPECIFIED ORGANISM", "N"},
        };
        for (const auto& c : codes)
            insert("HIS_ICDCODE",
                   {{"ID", c.id}, {"CODE", c.code}, {"DESCRIPTION", c.description}, {"CANCELLED", c.cancelled}});
        // Two admissions, so that a code recorded on one can be checked against the other.
        admission = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "AQUINO"}, {"CANCELLED", "N"}});
        other = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "BAUTISTA"}, {"CANCELLED", "N"}});
    }

    QStringList found(IcdSearchMode mode, const QString& text)
    {
        // searchIcdCodes fills brw_icdcode, and the codes are read back and sorted, so the check
        // does not depend on the order the engine returns rows in.
        searchIcdCodes(*dm, mode, text);
        QStringList codes;
        for (int r = 0; r < dm->brw_icdcode.recordCount(); ++r)
            codes << dm->brw_icdcode.valueAt(r, "CODE").toString();
        codes.sort();
        return codes;
    }
    IcdCode code(qlonglong id)
    {
        QSqlQuery q = dm->db_1.exec("SELECT ID, CODE, DESCRIPTION FROM HIS_ICDCODE WHERE ID = :ID", {{"ID", id}});
        q.next();
        // Code and description are trimmed before addDiagnosis gets them, so trailing blanks the
        // engine hands back do not reach the stored row.
        return {q.value(0).toLongLong(), q.value(1).toString().trimmed(), q.value(2).toString().trimmed()};
    }
    // Unlike found, listed keeps qry_icdrecord's own row order, so tests can see the order in
    // which diagnoses were recorded.
    QStringList listed() const
    {
        QStringList codes;
        for (int r = 0; r < dm->qry_icdrecord.recordCount(); ++r)
            codes << dm->qry_icdrecord.valueAt(r, "CODE").toString();
        return codes;
    }
    int rows(const QString& where, const QVariantMap& params = {})
    {
        const QVariant n = scalar(dm->db_1, "SELECT COUNT(*) FROM HIS_ICDRECORD WHERE " + where, params);
        // An invalid count becomes -1, which no expected count matches, so a failed query fails
        // the check instead of reading as zero.
        return n.isValid() ? n.toInt() : -1;
    }

    qlonglong admission = 0, other = 0;
};

TEST_P(Diagnoses, TheListIsSearchedByCodeOrByTitleInAnyCase)
{
    struct Case {
        IcdSearchMode mode;
        const char* text;
        QStringList codes;
    };
    // For "E11", E11.9 and E11.65 match but E11.0 is dropped for its 'Y' mark. An empty text
    // returns all eight unmarked codes.
    const Case cases[] = {
        {IcdSearchMode::Code, "E11", {"E11.65", "E11.9"}}, // withdrawn codes are not offered
        {IcdSearchMode::Code, "e11.6", {"E11.65"}},
        {IcdSearchMode::Code, "1.9", {"E11.9"}},           // anywhere in the code
        {IcdSearchMode::Code, "", {"A01.0", "A38", "E11.65", "E11.9", "G30.9", "J18.9", "R50.9", "Z99.9"}},
        {IcdSearchMode::Description, "fever", {"A01.0", "A38", "R50.9"}},
        {IcdSearchMode::Description, "Diabetes Mellitus With H", {"E11.65"}},
        {IcdSearchMode::Description, "alzheimer's", {"G30.9"}},  // a quote is only text
        {IcdSearchMode::Description, "' OR '1'='1", {}},
        {IcdSearchMode::Description, "100%", {"Z99.9"}},
        {IcdSearchMode::Description, "typ%fever", {"A01.0"}},   // a typed % is a wildcard, as everywhere
        {IcdSearchMode::Code, "PNEUMONIA", {}},                  // the mode decides the column
    };
    // Each case's text goes into the failure message so that the failing row can be told apart.
    for (const Case& c : cases)
        EXPECT_EQ(found(c.mode, QString::fromUtf8(c.text)), c.codes) << c.text;
}

TEST_P(Diagnoses, WithoutAModeTheListStaysAsItWas)
{
    EXPECT_EQ(found(IcdSearchMode::Description, "fever").size(), 3);
    // The None search for E11 still yields the three fever rows left by the search before, so None
    // leaves brw_icdcode untouched.
    EXPECT_EQ(found(IcdSearchMode::None, "E11").size(), 3);
}

TEST_P(Diagnoses, ACodeIsRecordedOnceWithItsStamp)
{
    loadDiagnoses(*dm, admission);
    EXPECT_TRUE(listed().isEmpty());
    EXPECT_FALSE(dm->qry_icdrecord.isEditing()); // browsing: no empty row to type into

    EXPECT_EQ(addDiagnosis(*dm, admission, code(9), 7), DiagnosisAdded::Added);
    EXPECT_EQ(addDiagnosis(*dm, admission, code(1), 7), DiagnosisAdded::Added);
    // The list is in the order of adding, J18.9 then E11.9, not sorted.
    EXPECT_EQ(listed(), (QStringList{"J18.9", "E11.9"}));
    EXPECT_EQ(rows("HOSPITALRECORDID = :A AND ICDID = 9 AND CODE = 'J18.9' AND CREATEDBY = 7 AND CANCELLED = 'N' "
                   "AND CREATEDDATETIME IS NOT NULL AND DESCRIPTION = 'PNEUMONIA, UNSPECIFIED ORGANISM'",
                   {{"A", admission}}),
              1);
    // The same code again is refused, whoever recorded it first.
    EXPECT_EQ(addDiagnosis(*dm, admission, code(9), 8), DiagnosisAdded::AlreadyRecorded);
    // Still two rows: the refused add wrote nothing, although user 8 differs from user 7, who
    // recorded it first.
    EXPECT_EQ(rows("HOSPITALRECORDID = :A", {{"A", admission}}), 2);
    EXPECT_EQ(listed(), (QStringList{"J18.9", "E11.9"}));
    // Another admission may have it too.
    EXPECT_EQ(addDiagnosis(*dm, other, code(9), 7), DiagnosisAdded::Added);
    // Adding for other switches the list to that admission, so only its J18.9 shows until
    // admission is loaded again.
    EXPECT_EQ(listed(), QStringList{"J18.9"});
    loadDiagnoses(*dm, admission);
    EXPECT_EQ(listed(), (QStringList{"J18.9", "E11.9"}));
}

TEST_P(Diagnoses, ARemovedDiagnosisLeavesTheListButNotTheTable)
{
    addDiagnosis(*dm, admission, code(9), 7);
    addDiagnosis(*dm, admission, code(3), 7);
    addDiagnosis(*dm, other, code(3), 7);
    loadDiagnoses(*dm, admission);
    // Row 1 is A01.0, the second code added for admission, given the insertion order the list
    // keeps.
    const qlonglong typhoid = dm->qry_icdrecord.valueAt(1, "ID").toLongLong();
    EXPECT_TRUE(removeDiagnosis(*dm, admission, typhoid, 8));
    EXPECT_EQ(listed(), QStringList{"J18.9"});
    EXPECT_EQ(rows("ID = :ID AND CANCELLED = 'Y' AND CANCELLEDBY = 8 AND CANCELLEDDATETIME IS NOT NULL",
                   {{"ID", typhoid}}),
              1);
    // Removed already, or another admission's: nothing is written and the list stays.
    EXPECT_FALSE(removeDiagnosis(*dm, admission, typhoid, 9));
    // The second attempt, by user 9, did not overwrite the canceller, who is still 8.
    EXPECT_EQ(rows("ID = :ID AND CANCELLEDBY = 8", {{"ID", typhoid}}), 1);
    const int otherRow = rows("HOSPITALRECORDID = :A", {{"A", other}});
    ASSERT_EQ(otherRow, 1);
    QSqlQuery q = dm->db_1.exec("SELECT ID FROM HIS_ICDRECORD WHERE HOSPITALRECORDID = :A", {{"A", other}});
    q.next();
    // Removing the other admission's row while naming admission returns false, and that row stays
    // unmarked.
    EXPECT_FALSE(removeDiagnosis(*dm, admission, q.value(0).toLongLong(), 9));
    EXPECT_EQ(rows("HOSPITALRECORDID = :A AND CANCELLED = 'N'", {{"A", other}}), 1);
    EXPECT_EQ(listed(), QStringList{"J18.9"});
    // A code removed may be recorded again.
    EXPECT_EQ(addDiagnosis(*dm, admission, code(3), 7), DiagnosisAdded::Added);
    EXPECT_EQ(listed(), (QStringList{"J18.9", "A01.0"}));
}

TEST_P(Diagnoses, RowsWrittenByTheHospitalSystemWithoutAMarkAreListed)
{
    // Rows inserted without CANCELLED have a null mark. A38 is listed while R50.9, marked 'Y', is
    // hidden, so a null mark counts as not removed.
    insert("HIS_ICDRECORD", {{"HOSPITALRECORDID", admission}, {"ICDID", 4}, {"CODE", "A38"}});
    insert("HIS_ICDRECORD", {{"HOSPITALRECORDID", admission}, {"ICDID", 5}, {"CODE", "R50.9"}, {"CANCELLED", "Y"}});
    loadDiagnoses(*dm, admission);
    EXPECT_EQ(listed(), QStringList{"A38"});
    // Such an unmarked row also blocks the same code from being added again.
    EXPECT_EQ(addDiagnosis(*dm, admission, code(4), 7), DiagnosisAdded::AlreadyRecorded);
}

// Every test runs once per engine that availableEngines reports, named by engineLabel.
INSTANTIATE_TEST_SUITE_P(Engines, Diagnoses, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
