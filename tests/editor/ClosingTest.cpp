/*
 * Closing the editor is checked from the main window's side: the record holder columns are cleared
 * and the posting state copied onto the admission, unsaved typing brings one confirmation whose
 * answer decides whether the editor stays and what is stored, and a posted summary closes without
 * a question. "&View Patient" is disabled while an editor is open and enabled again once it
 * closes.
 */
#include "EditorFixture.h"

#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QAction>

#include <QPlainTextEdit>
#include <QPushButton>

using namespace qor;
using namespace qor::test;

TEST_P(EditorTest, ClosingReleasesTheHolderAndCopiesThePostingState)
{
    const qint64 id = demo::kAdmittedDraft;
    // The admission starts posted by user 5; after closing its CF4POSTED must equal the summary's
    // and its CF4POSTEDBY must read 0, which NULL also gives through toInt.
    exec("UPDATE HIS_HOSPITALRECORD SET CF4POSTED = 'Y', CF4POSTEDBY = 5 WHERE ID = :ID", {{"ID", id}});
    open(id);
    ASSERT_EQ(stored(id, "RECORDHOLDERID").toInt(), userId());
    EXPECT_FALSE(action(f_Main, "&View Patient")->isEnabled());
    click(screen().button("&Close"));
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_TRUE(messages->isEmpty()) << messages->texts().join("|").toStdString();
    for (const char* column : {"RECORDHOLDERID", "RECORDHOLDERNAME", "RECORDHOLDERIP", "RECORDHOLDERTIME"})
        EXPECT_TRUE(stored(id, column).isNull()) << column;
    EXPECT_EQ(storedAdmission(id, "CF4POSTED").toString(), stored(id, "CF4POSTED").toString());
    EXPECT_EQ(storedAdmission(id, "CF4POSTEDBY").toInt(), 0);
    EXPECT_TRUE(action(f_Main, "&View Patient")->isEnabled());
}

// One pass of the unsaved-edit test: the answer given to the question, whether the editor should
// stay open, and the HISTORYOFPRESENTILLNESS expected afterwards, where "" means nothing was
// saved.
struct UnsavedCase {
    const char* name;
    Answer answer;
    bool staysOpen;
    const char* storedAfter;
};

TEST_P(EditorTest, ClosingAsksAboutUnsavedEdits)
{
    const qint64 id = demo::kAdmittedWithoutSummary;
    const UnsavedCase cases[] = {
        {"Cancel keeps the editor open", Answer::Cancel, true, ""},
        {"No throws the edits away", Answer::No, false, ""},
        {"Yes saves them first", Answer::Yes, false, "WEAK FOR 2 DAYS"},
    };
    open(id);
    for (const UnsavedCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A case that closed the editor leaves the next one to open it again; Cancel comes first,
        // so it finds the editor opened above.
        if (!f_RFA->isVisible())
            open(id);
        messages->clear();
        type(screen().memo("History of Present Illness"), "WEAK FOR 2 DAYS");
        messages->answer(c.answer);
        click(screen().button("&Close"));
        EXPECT_EQ(messages->count(MessageKind::Confirmation), 1);
        EXPECT_EQ(f_RFA->isVisible(), c.staysOpen);
        EXPECT_EQ(stored(id, "HISTORYOFPRESENTILLNESS").toString(), QLatin1String(c.storedAfter));
        // After Cancel the typed text is cleared and the memo left, so the next case starts from
        // the stored empty value.
        if (c.staysOpen) {
            screen().memo("History of Present Illness")->clear();
            screen().memo("History of Present Illness")->setFocus();
            leave();
        }
    }
    EXPECT_TRUE(action(f_Main, "&View Patient")->isEnabled());

    // Nothing typed since the last save: no question.
    open(id);
    messages->clear();
    click(screen().button("&Close"));
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_EQ(messages->count(MessageKind::Confirmation), 0);
}

TEST_P(EditorTest, APostedSummaryIsNotAskedAbout)
{
    const qint64 id = demo::kDischargedPosted;
    open(id);
    // The value is set on qry_RFA directly rather than typed; closing still asks nothing because
    // the summary is posted.
    dm_1->qry_RFA.setValue("HISTORYOFPRESENTILLNESS", "CHANGED");
    click(screen().button("&Close"));
    EXPECT_FALSE(f_RFA->isVisible());
    EXPECT_EQ(messages->count(MessageKind::Confirmation), 0);
}
