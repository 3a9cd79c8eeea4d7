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
    // Opening puts focus on the chief complaint memo, not on the posting checkbox.
    EXPECT_EQ(QApplication::focusWidget(), screen().cf4<QPlainTextEdit>("CHIEFCOMPLAINT"));
    EXPECT_NE(QApplication::focusWidget(), screen().box("POST CLINICAL SUMMARY"));
    // What the user types first goes into the chief complaint, not onto the posting box.
    QTest::keyClicks(QApplication::focusWidget(), "FEVER");
    // Space on a focused checkbox would toggle it. Here it must only add text, so the box stays
    // unticked and no confirmation appears.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_TRUE(screen().cf4<QPlainTextEdit>("CHIEFCOMPLAINT")->toPlainText().contains("FEVER"));
    EXPECT_FALSE(screen().box("POST CLINICAL SUMMARY")->isChecked());
    EXPECT_EQ(messages->count(MessageKind::Confirmation), 0);
}

TEST_P(EditorTest, EscapeClosesAsCloseDoesAskingAboutUnsavedEdits)
{
    const qint64 id = demo::kAdmittedDraft;
    open(id);
    type(screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS"), " WEAK");
    messages->clear();

    // With Cancel, Escape asks the save question exactly once and the editor stays open.
    messages->answer(Answer::Cancel);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(messages->texts(MessageKind::Confirmation),
              QStringList{"Save the changes made to this patient's record before closing?"});
    EXPECT_TRUE(f_RFA->isVisible());

    // With No, Escape closes without saving: the typed text is not stored, RECORDHOLDERID is null,
    // and the main window can view a patient again.
    messages->answer(Answer::No);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_FALSE(stored(id, "HISTORYOFPRESENTILLNESS").toString().contains("WEAK"));
    EXPECT_TRUE(stored(id, "RECORDHOLDERID").isNull());
    EXPECT_TRUE(action(f_Main, "&View Patient")->isEnabled());
}

TEST_P(EditorTest, ThePostingQuestionPreselectsNo)
{
    const qint64 id = demo::kDischargedDraft;
    makeComplete(id);
    open(id);
    // Refuses the posting question. The test requires it to be asked once, with No as its default
    // button, so pressing Enter would not post.
    messages->answer(false);
    QTest::keyClick(screen().box("POST CLINICAL SUMMARY"), Qt::Key_Space); // ticking the box by keyboard
    ASSERT_EQ(messages->count(MessageKind::Confirmation), 1) << messages->texts().join("|").toStdString();
    for (const RecordedMessage& m : messages->shown())
        if (m.kind == MessageKind::Confirmation) {
            EXPECT_EQ(m.preselected, Answer::No) << m.text.toStdString();
        }
    EXPECT_NE(stored(id, "CF4POSTED").toString(), "Y");
}
