// A workstation killed (SIGKILL: a power cut, the task manager) at a random moment of its
// writes: every save is all or nothing, and the other workstations go on working.
#include "EditorFixture.h"
#include "WorkstationProcess.h"

#include "dm1/Tdm_1.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QThread>

#include <iostream>

using namespace qor;
using namespace qor::test;

namespace {

// Sleeps a random number of milliseconds in [fromMs, toMs), with toMs excluded, so each round
// kills the child at a different point.
void pause(unsigned fromMs, unsigned toMs)
{
    QThread::msleep(QRandomGenerator::global()->bounded(fromMs, toMs));
}

} // namespace

class KilledWorkstation : public EditorTest {
protected:
    // Starts a separate workstation process in the current directory, signed in as the given user.
    // A failed start is recorded as a test failure, but the pointer is still returned.
    std::unique_ptr<WorkstationProcess> start()
    {
        auto w = std::make_unique<WorkstationProcess>(QDir::currentPath(), QStringLiteral("AQUINO"),
                                                      QStringLiteral("aquino123"));
        EXPECT_TRUE(w->started());
        return w;
    }
    // Every test expects one row after each kill, so a killed save never leaves a second summary
    // row.
    int summaryRows(qint64 id) const
    {
        return scalar("SELECT COUNT(*) FROM HIS_PHICCF4 WHERE HOSPITALRECORDID = :ID", {{"ID", id}}).toInt();
    }
    // Rounds per test; the posting test runs one more.
    static constexpr int kRounds = 3;
};

TEST_P(KilledWorkstation, ASummarySaveKilledAtAnyMomentIsAllOrNothing)
{
    const qint64 id = demo::kAdmittedDraft;
    QStringList stored_;
    for (int round = 0; round < kRounds; ++round) {
        auto w = start();
        // The open must report no error line. Waiting for the first "saved " line ensures at least
        // one complete save before the random kill.
        ASSERT_TRUE(w->run(QStringLiteral("open %1").arg(id)).filter("error").isEmpty());
        w->send(QStringLiteral("saves 100000"));
        ASSERT_FALSE(w->waitForLine(QStringLiteral("saved ")).isEmpty());
        pause(0, 700);
        w->kill();
        // The summary and the admission row of one save, never half of it.
        const QString history = stored(id, "HISTORYOFPRESENTILLNESS").toString();
        EXPECT_TRUE(history.startsWith("SAVE ")) << history.toStdString();
        EXPECT_EQ(storedAdmission(id, "CHIEFCOMPLAINT").toString(), history);
        EXPECT_EQ(stored(id, "RECORDHOLDERTIME"), stored(id, "UPDATEDDATETIME"));
        EXPECT_EQ(stored(id, "UPDATEDBY").toInt(), 7);
        EXPECT_EQ(summaryRows(id), 1);
        stored_ << history;
    }
    // This workstation still saves the summary afterwards.
    open(id);
    screen().memo("History of Present Illness")->clear();
    type(screen().memo("History of Present Illness"), "AFTER THE POWER CUTS");
    leave();
    click(screen().button("&Save"));
    EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), "AFTER THE POWER CUTS");
    std::cout << "killed after: " << stored_.join(", ").toStdString() << '\n';
}

TEST_P(KilledWorkstation, APostingKilledAtAnyMomentIsAllOrNothing)
{
    const qint64 id = demo::kDischargedDraft;
    int posted = 0;
    for (int round = 0; round < kRounds + 1; ++round) {
        // Each round resets the posting columns and completes the summary, so the workstation has
        // something to post.
        exec("UPDATE HIS_PHICCF4 SET CF4POSTED = 'N', CF4POSTEDBY = NULL, CF4POSTEDDATETIME = NULL"
             " WHERE HOSPITALRECORDID = :ID",
             {{"ID", id}});
        makeComplete(id);
        auto w = start();
        ASSERT_TRUE(w->run(QStringLiteral("open %1").arg(id)).filter("error").isEmpty());
        w->send(QStringLiteral("post"));
        pause(0, 120); // a posting takes a few dozen milliseconds
        w->kill();
        // A round counts as posted only when CF4POSTED is Y; then poster and time must both be
        // set, otherwise both must be null. The count is only printed, since the kill timing
        // decides it.
        const bool isPosted = stored(id, "CF4POSTED").toString() == "Y";
        posted += isPosted;
        if (isPosted) {
            EXPECT_EQ(stored(id, "CF4POSTEDBY").toInt(), 7);
            EXPECT_FALSE(stored(id, "CF4POSTEDDATETIME").isNull());
        } else {
            EXPECT_TRUE(stored(id, "CF4POSTEDBY").isNull());
            EXPECT_TRUE(stored(id, "CF4POSTEDDATETIME").isNull());
        }
        EXPECT_EQ(summaryRows(id), 1);
    }
    std::cout << "posted in " << posted << " of " << kRounds + 1 << " killed postings\n";
}

TEST_P(KilledWorkstation, AMedicineRecordSaveKilledAtAnyMomentIsAllOrNothing)
{
    const qint64 id = demo::kDischargedDraft; // its pharmacy charges make two storable lines
    QStringList doses;
    for (int round = 0; round < kRounds; ++round) {
        auto w = start();
        ASSERT_TRUE(w->run(QStringLiteral("open %1").arg(id)).filter("error").isEmpty());
        w->send(QStringLiteral("meds 100000"));
        ASSERT_FALSE(w->waitForLine(QStringLiteral("saved ")).isEmpty());
        pause(0, 700);
        w->kill();
        const QVariantMap admission{{"ID", id}};
        // After each kill there must be exactly two uncancelled lines sharing one dosage, so the
        // lines of different saves are never mixed.
        EXPECT_EQ(scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND CANCELLED = 'N'", admission).toInt(),
                  2);
        EXPECT_EQ(scalar("SELECT COUNT(DISTINCT DOSSAGE) FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND CANCELLED = 'N'",
                         admission)
                      .toInt(),
                  1);
        // MIN over all lines, cancelled ones included, is used only for the printed report.
        doses << scalar("SELECT MIN(DOSSAGE) FROM HIS_PHICDRUGS WHERE HOSPID = :ID", admission).toString();
    }
    std::cout << "killed after: " << doses.join(", ").toStdString() << '\n';
}

// The suite runs once for each available engine, named with engineLabel.
INSTANTIATE_TEST_SUITE_P(Engines, KilledWorkstation, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
