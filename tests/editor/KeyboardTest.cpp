// The editor by keyboard, through real key events: where it starts, Escape, and the posting
// question that Enter does not answer Yes.
#include "EditorFixture.h"

#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

using namespace qor;
using namespace qor::test;

TEST_P(EditorTest, TheEditorOpensOnTheFirstFieldOfTheFirstTab)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    open(id);
    EXPECT_EQ(QApplication::focusWidget(), f_RFA->CHIEFCOMPLAINT);
    EXPECT_NE(QApplication::focusWidget(), f_RFA->CF4POSTED);
    // What the user types first goes into the chief complaint, not onto the posting box.
    QTest::keyClicks(QApplication::focusWidget(), "FEVER");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(f_RFA->CHIEFCOMPLAINT->toPlainText().contains("FEVER"));
    EXPECT_FALSE(f_RFA->CF4POSTED->isChecked());
    EXPECT_EQ(messages->count(MessageKind::Confirmation), 0);
}

TEST_P(EditorTest, EscapeClosesAsCloseDoesAskingAboutUnsavedEdits)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    type(f_RFA->HISTORYOFPRESENTILLNESS, " WEAK");
    messages->clear();

    messages->answer(Answer::Cancel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(messages->texts(MessageKind::Confirmation),
              QStringList{"Save the changes made to this patient's record before closing?"});
    EXPECT_TRUE(f_RFA->isVisible());

    messages->answer(Answer::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_FALSE(stored(id, "HISTORYOFPRESENTILLNESS").toString().contains("WEAK"));
    EXPECT_TRUE(stored(id, "RECORDHOLDERID").isNull());
    EXPECT_TRUE(f_Main->ViewPat->isEnabled());
}

TEST_P(EditorTest, ThePostingQuestionPreselectsNo)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    open(id);
    messages->answer(false);
    QTest::keyClick(f_RFA->CF4POSTED, Qt::Key_Space); // ticking the box by keyboard
    ASSERT_EQ(messages->count(MessageKind::Confirmation), 1) << messages->texts().join("|").toStdString();
    for (const RecordedMessage& m : messages->shown())
        if (m.kind == MessageKind::Confirmation) {
            EXPECT_EQ(m.preselected, Answer::No) << m.text.toStdString();
        }
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
}
