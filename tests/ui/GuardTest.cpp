/*
 * Checks that guarded runs an action, turns any thrown value into one error message and returns
 * false, and that guard wraps a slot the same way. It also checks that guardedInEvent keeps an
 * error from leaving an event handler. MessageRecorder takes the place of the message boxes, so
 * each test can read what was shown, and it answers confirmations from a script. ScriptedModals
 * plays a script into each modal dialog as it opens. The last test sets no message service, so the
 * real boxes show and are answered by real key presses.
 */
#include "DbError.h"
#include "Guard.h"
#include "MessageRecorder.h"
#include "ScriptedModals.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace qor;

TEST(Guard, ErrorsEndInTheErrorBoxAndStopTheAction)
{
    // Each case pairs a throwing action with the text the error box must show; the last throws an
    // int, which is no exception class, so only the fallback text can appear.
    struct Case {
        std::function<void()> fail;
        QString shown;
    };
    const Case cases[] = {
        {[] { throw DbError("Invalid column name 'X'."); }, "Invalid column name 'X'."},
        {[] { throw Error("Background page missing"); }, "Background page missing"},
        {[] { throw std::runtime_error("disk full"); }, "disk full"},
        {[] { throw 42; }, "Unknown error"},
    };
    for (const auto& c : cases) {
        // A fresh recorder for each case, so shown() counts only this case's message.
        MessageRecorder recorder;
        // Set only after the throw; if it stays false, the guard ended the action at the throw
        // instead of letting it carry on.
        bool reachedEnd = false;
        const bool ok = guarded([&] {
            c.fail();
            reachedEnd = true;
        });
        EXPECT_FALSE(ok);
        EXPECT_FALSE(reachedEnd);
        // Exactly one message, so the error is neither dropped nor shown twice.
        ASSERT_EQ(recorder.shown().size(), 1);
        EXPECT_EQ(recorder.last().kind, MessageKind::Error);
        EXPECT_EQ(recorder.last().text, c.shown);
    }
}

namespace {
// Any error of the program's own derives from the one base, which the guard catches.
class FormError : public Error {
public:
    using Error::Error;
};
} // namespace

TEST(Guard, MessagesKeepEveryLetter)
{
    // Non-ASCII letters and a fraction sign must reach the box unchanged, whether the error class
    // holds a QString or std::runtime_error holds UTF-8 bytes.
    const QString name = QStringLiteral("Peña, Niño José: ½ tablet");
    const std::function<void()> throws[] = {
        [&] { throw DbError(name); },
        [&] { throw FormError(name); },
        [&] { throw std::runtime_error(name.toUtf8().toStdString()); },
    };
    for (const auto& fail : throws) {
        MessageRecorder recorder;
        EXPECT_FALSE(guarded(fail));
        ASSERT_EQ(recorder.shown().size(), 1);
        EXPECT_EQ(recorder.last().text, name);
    }
    // what() of DbError must give the text as UTF-8, so standard-library code that prints it keeps
    // the letters too.
    EXPECT_EQ(QString::fromUtf8(DbError(name).what()), name);
}

TEST(Guard, NestedGuardLetsTheOuterActionStop)
{
    MessageRecorder recorder;
    bool outerContinued = false;
    guarded([&] {
        // The inner guard's error must also stop the outer action, yet the recorder holds the text
        // once, so only one guard shows it.
        guarded([] { throw DbError("write failed"); });
        outerContinued = true;
    });
    EXPECT_FALSE(outerContinued);
    EXPECT_EQ(recorder.texts(), QStringList{"write failed"});
}

TEST(Guard, WrappedSlotSwallowsTheErrorOfAClick)
{
    MessageRecorder recorder;
    QPushButton button("Save");
    int runs = 0;
    // guard turns the lambda into a slot; the throw must not escape into Qt's signal delivery, and
    // the button keeps working, so two clicks run the action twice and show two errors.
    QObject::connect(&button, &QPushButton::clicked, guard([&] {
                         ++runs;
                         throw DbError("connection lost");
                     }));
    QTest::mouseClick(&button, Qt::LeftButton);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(recorder.texts(MessageKind::Error), (QStringList{"connection lost", "connection lost"}));
}

TEST(Guard, WrappedSlotReceivesTheSignalArguments)
{
    QLineEdit edit;
    QString seen;
    // The wrapped slot keeps the lambda's parameter, so the signal's QString reaches it.
    QObject::connect(&edit, &QLineEdit::textChanged, guard([&](const QString& t) { seen = t; }));
    edit.setText("abc");
    EXPECT_EQ(seen, "abc");
}

TEST(MessageRecorder, AnswersConfirmationsFromItsScript)
{
    MessageRecorder recorder;
    // Two scripted answers; the third confirmation has none left, so it gets false and
    // unanswered() counts it.
    recorder.answer({true, false});
    EXPECT_TRUE(messages().confirm("Post?"));
    EXPECT_FALSE(messages().confirm("Again?"));
    EXPECT_FALSE(messages().confirm("Unscripted?"));
    EXPECT_EQ(recorder.unanswered(), 1);
    // The second argument becomes the title; information given no title gets "Information".
    messages().warning("Missing data", "REASON FOR ADMISSON");
    EXPECT_EQ(recorder.last().title, "REASON FOR ADMISSON");
    messages().information("Saved");
    EXPECT_EQ(recorder.last().title, "Information");
    // All three confirm calls are counted, whether they were answered or not.
    EXPECT_EQ(recorder.count(MessageKind::Confirmation), 3);
}

namespace {
// A small dialog as windows build them: a text and OK/Cancel.
class NameDialog : public QDialog {
public:
    NameDialog()
    {
        // ScriptedModals::expect matches this object name below.
        setObjectName("Tf_Name");
        auto* layout = new QVBoxLayout(this);
        name = new QLineEdit(this);
        name->setObjectName("edName");
        layout->addWidget(name);
        buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        layout->addWidget(buttons);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }
    QLineEdit* name;
    QDialogButtonBox* buttons;
};
} // namespace

TEST(ScriptedModals, ScriptFillsAndClosesTheDialog)
{
    ScriptedModals modals;
    NameDialog dialog;
    // Types into the line edit and clicks OK, so showModal returns Accepted and the text is kept.
    modals.expect("Tf_Name", [](QDialog& d) {
        QTest::keyClicks(d.findChild<QLineEdit*>("edName"), "JUAN");
        QTest::mouseClick(static_cast<NameDialog&>(d).buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    modals.expect("QDialog", [](QDialog&) {}); // left open: closed as by the title bar
    EXPECT_EQ(showModal(dialog), QDialog::Accepted);
    EXPECT_EQ(dialog.name->text(), "JUAN");
    EXPECT_FALSE(dialog.isVisible());
    // The second show is taken by the "QDialog" script, which closes nothing, so the dialog ends
    // rejected.
    EXPECT_EQ(showModal(dialog), QDialog::Rejected);
    EXPECT_EQ(showModal(dialog), QDialog::Rejected); // nothing expected any more
    // Only the third show, which had no script left, is listed as unexpected, under its object
    // name.
    EXPECT_EQ(modals.unexpected(), QStringList{"Tf_Name"});
    EXPECT_EQ(modals.shown().size(), 3);
    EXPECT_EQ(modals.pendingScripts(), 0);
}

TEST(Guard, AnEventHandlerKeepsItsErrorEvenInsideAnotherGuard)
{
    // A close event runs inside the click that asked for it; its error must stop there, shown
    // once, and the handler must learn of it, not have it thrown through Qt's own code.
    MessageRecorder recorder;
    bool handlerSawFailure = false;
    bool clickContinued = false;
    const bool clickOk = guarded([&] {
        // guardedInEvent shows the error itself and returns false to the handler, so the
        // surrounding guarded sees no error and returns true.
        handlerSawFailure = !guardedInEvent([] { throw DbError("save refused"); });
        clickContinued = true;
    });
    EXPECT_TRUE(clickOk);
    EXPECT_TRUE(handlerSawFailure);
    EXPECT_TRUE(clickContinued);
    EXPECT_EQ(recorder.texts(), QStringList{"save refused"});

    // Guards nested inside the handler still let their error through to it.
    recorder.clear();
    bool innerContinued = false;
    // The inner guard's error passes up to guardedInEvent, which stops the handler there, returns
    // false and leaves the text shown once.
    EXPECT_FALSE(guardedInEvent([&] {
        guarded([] { throw DbError("inner"); });
        innerContinued = true;
    }));
    EXPECT_FALSE(innerContinued);
    EXPECT_EQ(recorder.texts(), QStringList{"inner"});
}

TEST(MessageRecorder, RecordsWhichAnswerEnterWouldGive)
{
    MessageRecorder recorder;
    messages().confirm("Continue?");
    // Answer::No as the third argument preselects No; the calls without it preselect Yes.
    messages().confirm("Post? It cannot be undone.", {}, Answer::No);
    messages().confirm("Again?");
    ASSERT_EQ(recorder.shown().size(), 3);
    EXPECT_EQ(recorder.shown()[0].preselected, Answer::Yes);
    EXPECT_EQ(recorder.shown()[1].preselected, Answer::No);
    EXPECT_EQ(recorder.shown()[2].preselected, Answer::Yes);
}

TEST(MessageBoxes, EnterAnswersTheQuestionWithItsPreselectedButton)
{
    // The real boxes, answered by a real Enter key press as soon as each one shows.
    ASSERT_EQ(setMessageService(nullptr), nullptr);
    struct Case {
        Answer preselected;
        bool answer;
    };
    for (const Case c : {Case{Answer::No, false}, Case{Answer::Yes, true}}) {
        // A zero timer fires once the box's own event loop runs, when the box is the active modal
        // widget; ASSERT_TRUE inside only leaves the lambda.
        QTimer::singleShot(0, [] {
            QWidget* box = QApplication::activeModalWidget();
            ASSERT_TRUE(box);
            QTest::keyClick(box, Qt::Key_Return);
        });
        // Return presses the preselected button, so No gives false and Yes gives true.
        EXPECT_EQ(messages().confirm("Note: No changes can be made after posting. Do you want to continue?", {},
                                     c.preselected),
                  c.answer);
    }
}
