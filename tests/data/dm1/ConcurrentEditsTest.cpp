// Two workstations saving the same admission's summary and documents on one database: a text
// the other one saved since this one read it is never overwritten without the user's choice.
#include "DataModuleFixture.h"

#include "dm1/ConcurrentEdits.h"
#include "dm1/SummaryActions.h"
#include "TestSql.h"

#include <QSqlQuery>

using namespace qor;
using namespace qor::test;
namespace c = qor::conditions;

namespace {

// The history-of-present-illness column of HIS_PHICCF4, which most of the tests edit.
const QString kHpi = QStringLiteral("HISTORYOFPRESENTILLNESS");

// Two data modules on one database play the two workstations. dm comes from the base fixture, and
// other is opened with the same settings.
class ConcurrentEditsOnEngine : public DataModuleOnEngine {
protected:
    void SetUp() override
    {
        DataModuleOnEngine::SetUp();
        other = std::make_unique<Tdm_1>();
        other->db_1.open(testDb->settings());
        // One admission with one CF4 row and one discharge summary row. insert returns the new
        // row's id, which the later rows and the sessions use.
        admissionId = insert("HIS_HOSPITALRECORD", {{"LASTNAME", "DELA CRUZ"}, {"CANCELLED", "N"},
                                                   {"CHIEFCOMPLAINT", "FEVER"}});
        ana.userId = insert("USERADMIN", {{"NAME", "DR. ANA REYES"}, {"CANCELLED", "N"}});
        ana.userName = QStringLiteral("DR. ANA REYES");
        ben.userId = insert("USERADMIN", {{"NAME", "DR. BEN LIM"}, {"CANCELLED", "N"}});
        ben.userName = QStringLiteral("DR. BEN LIM");
        insert("HIS_PHICCF4", {{"HOSPITALRECORDID", admissionId}, {kHpi, "FEVER FOR 3 DAYS"}, {"CF4POSTED", "N"}});
        insert("HIS_PHICDISCHARGESUMMARY", {{"HOSPRECID", admissionId}, {"BRIEFCLINICALHISTORY", "FEVER"}});
    }
    void TearDown() override
    {
        other.reset();
        DataModuleOnEngine::TearDown();
    }

    // What the editor reads when it opens the admission.
    void open(Tdm_1& at)
    {
        retarget(at.qry_HospRec, c::byAdmission(QStringLiteral("H.ID"), admissionId));
        at.qry_HospRec.edit();
        retarget(at.qry_RFA, c::byAdmission(QStringLiteral("HOSPITALRECORDID"), admissionId));
        at.qry_RFA.edit();
        openForAdmission(at.qry_DisSum, QStringLiteral("HOSPRECID"), admissionId);
    }

    // Reads straight from the database through dm's connection, bypassing both modules. "<no row>"
    // tells a missing row apart from an empty text.
    QString stored(const QString& table, const QString& column, const QString& key)
    {
        QSqlQuery q = dm->db_1.exec(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = %4").arg(column, table, key).arg(admissionId));
        return q.next() ? q.value(0).toString() : QStringLiteral("<no row>");
    }
    QString storedHpi() { return stored(QStringLiteral("HIS_PHICCF4"), kHpi, QStringLiteral("HOSPITALRECORDID")); }

    // The conflict a save ran into; none when it saved.
    QVector<actions::ConcurrentEdit> saveSummary(Tdm_1& at, const Session& as)
    {
        try {
            actions::saveSummary(at, admissionId, as, true);
        } catch (const actions::EditConflict& conflict) {
            return conflict.edits();
        }
        return {};
    }

    std::unique_ptr<Tdm_1> other;
    qlonglong admissionId = 0;
    Session ana, ben;
};

} // namespace

// Both read "FEVER FOR 3 DAYS", and A saves COUGH. B's save then finds the stored text differs
// from what B read, and differs from what B typed, so it stops. It reports read, mine and stored,
// with A's name and a time.
TEST_P(ConcurrentEditsOnEngine, TheLaterSaveOfOneFieldStopsAndShowsBothTextsAndWhoSavedTheOther)
{
    open(*dm);
    open(*other);
    dm->qry_RFA.setValue(kHpi, "FEVER FOR 3 DAYS, COUGH");
    ASSERT_TRUE(saveSummary(*dm, ana).isEmpty());

    other->qry_RFA.setValue(kHpi, "FEVER FOR 3 DAYS, VOMITING");
    const auto edits = saveSummary(*other, ben);
    ASSERT_EQ(edits.size(), 1);
    ASSERT_EQ(edits[0].changes.size(), 1);
    const ConcurrentChange& change = edits[0].changes[0];
    EXPECT_EQ(change.column.toUpper(), kHpi);
    EXPECT_EQ(change.read.toString(), "FEVER FOR 3 DAYS");
    EXPECT_EQ(change.mine.toString(), "FEVER FOR 3 DAYS, VOMITING");
    EXPECT_EQ(change.stored.toString(), "FEVER FOR 3 DAYS, COUGH");
    EXPECT_EQ(edits[0].savedBy, "DR. ANA REYES");
    EXPECT_TRUE(edits[0].savedAt.isValid());
    // Nothing was written, and what B typed is still in hand, in edit.
    EXPECT_EQ(storedHpi(), "FEVER FOR 3 DAYS, COUGH");
    EXPECT_TRUE(other->qry_RFA.isEditing());
    EXPECT_EQ(other->qry_RFA.text(kHpi), "FEVER FOR 3 DAYS, VOMITING");

    // B keeps a merge; A's next save from its copy, read before that, is stopped in turn.
    actions::decide(*edits[0].dataset, change, QStringLiteral("FEVER FOR 3 DAYS, COUGH, VOMITING"));
    ASSERT_TRUE(saveSummary(*other, ben).isEmpty());
    EXPECT_EQ(storedHpi(), "FEVER FOR 3 DAYS, COUGH, VOMITING");
    dm->qry_RFA.setValue(kHpi, "FEVER FOR 3 DAYS, COUGH, RASH");
    const auto again = saveSummary(*dm, ana);
    ASSERT_EQ(again.size(), 1);
    EXPECT_EQ(again[0].savedBy, "DR. BEN LIM");
    EXPECT_EQ(storedHpi(), "FEVER FOR 3 DAYS, COUGH, VOMITING");
}

TEST_P(ConcurrentEditsOnEngine, EachChoiceIsWhatIsStored)
{
    // Each choice, keeping mine, keeping theirs or a merge, must end up both stored and shown on
    // B's side.
    const struct {
        const char* choice;
        QString expected;
    } cases[] = {{"mine", "B"}, {"theirs", "A"}, {"merge", "A AND B"}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.choice);
        // Each round resets the text straight in the database and reopens both modules, so every
        // round starts from the same read.
        dm->db_1.exec(QStringLiteral("UPDATE HIS_PHICCF4 SET %1 = 'START'").arg(kHpi));
        open(*dm);
        open(*other);
        dm->qry_RFA.setValue(kHpi, "A");
        ASSERT_TRUE(saveSummary(*dm, ana).isEmpty());
        other->qry_RFA.setValue(kHpi, "B");
        const auto edits = saveSummary(*other, ben);
        ASSERT_EQ(edits.size(), 1);
        const ConcurrentChange& change = edits[0].changes.at(0);
        // "mine" takes B's typed value, "theirs" takes the stored value A saved, and a merge
        // passes a new text.
        const QVariant chosen = test.expected == "B" ? change.mine
                                : test.expected == "A" ? change.stored
                                                       : QVariant(test.expected);
        actions::decide(*edits[0].dataset, change, chosen);
        ASSERT_TRUE(saveSummary(*other, ben).isEmpty());
        EXPECT_EQ(storedHpi(), test.expected);
        EXPECT_EQ(other->qry_RFA.text(kHpi), test.expected);
    }
}

// Changes to different columns, even in the same row, are combined without a conflict. A column
// both sides set to the same text is not a conflict either, and every change is stored.
TEST_P(ConcurrentEditsOnEngine, ChangesToDifferentFieldsOrTheSameTextMergeWithoutAQuestion)
{
    open(*dm);
    open(*other);
    dm->qry_RFA.setValue(kHpi, "FEVER FOR 3 DAYS, COUGH");
    dm->qry_RFA.setValue("SYSTOLIC", 120);
    ASSERT_TRUE(saveSummary(*dm, ana).isEmpty());
    other->qry_HospRec.setValue("CHIEFCOMPLAINT", "FEVER AND COUGH");
    other->qry_RFA.setValue("DIALOTIC", 80);
    other->qry_RFA.setValue(kHpi, "FEVER FOR 3 DAYS, COUGH"); // typed the same on both
    ASSERT_TRUE(saveSummary(*other, ben).isEmpty());

    EXPECT_EQ(storedHpi(), "FEVER FOR 3 DAYS, COUGH");
    EXPECT_EQ(stored("HIS_PHICCF4", "SYSTOLIC", "HOSPITALRECORDID"), "120");
    EXPECT_EQ(stored("HIS_PHICCF4", "DIALOTIC", "HOSPITALRECORDID"), "80");
    EXPECT_EQ(stored("HIS_HOSPITALRECORD", "CHIEFCOMPLAINT", "ID"), "FEVER AND COUGH");
}

TEST_P(ConcurrentEditsOnEngine, TheChiefComplaintAndADocumentAreGuardedAsTheSummaryIs)
{
    open(*dm);
    open(*other);
    dm->qry_HospRec.setValue("CHIEFCOMPLAINT", "FEVER, A");
    ASSERT_TRUE(saveSummary(*dm, ana).isEmpty());
    other->qry_HospRec.setValue("CHIEFCOMPLAINT", "FEVER, B");
    const auto edits = saveSummary(*other, ben);
    ASSERT_EQ(edits.size(), 1);
    // The conflict names the dataset it came from, here the admission record, so the chief
    // complaint is guarded like the summary.
    EXPECT_EQ(edits[0].dataset, &other->qry_HospRec);
    EXPECT_EQ(stored("HIS_HOSPITALRECORD", "CHIEFCOMPLAINT", "ID"), "FEVER, A");

    // A document save goes through saveDocument instead of saveSummary but throws the same
    // EditConflict. A's text stays stored, and B's typed text remains in B's query.
    const DocumentDef& discharge = documentDef(Document::DischargeSummary);
    dm->qry_DisSum.setValue("BRIEFCLINICALHISTORY", "FEVER, A");
    actions::saveDocument(*dm, discharge, admissionId, ana.userId);
    other->qry_DisSum.setValue("BRIEFCLINICALHISTORY", "FEVER, B");
    try {
        actions::saveDocument(*other, discharge, admissionId, ben.userId);
        FAIL() << "the document was saved over the other workstation's text";
    } catch (const actions::EditConflict& conflict) {
        ASSERT_EQ(conflict.edits().size(), 1);
        EXPECT_EQ(conflict.edits()[0].savedBy, "DR. ANA REYES");
        EXPECT_EQ(conflict.edits()[0].changes.at(0).stored.toString(), "FEVER, A");
    }
    EXPECT_EQ(stored("HIS_PHICDISCHARGESUMMARY", "BRIEFCLINICALHISTORY", "HOSPRECID"), "FEVER, A");
    EXPECT_EQ(other->qry_DisSum.text("BRIEFCLINICALHISTORY"), "FEVER, B");
}

INSTANTIATE_TEST_SUITE_P(Engines, ConcurrentEditsOnEngine, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
