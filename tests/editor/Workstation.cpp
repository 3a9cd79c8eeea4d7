// Not a test: a second workstation for the tests that need two running programs on one
// server. The whole program runs offscreen, signed in as the user given, in the folder that
// holds config.txt; a test drives it with one command per line on its input:
//
//   open ID            positions the patient list on the admission and runs "&View Patient"
//   type NAME TEXT     types TEXT into the editor's control NAME (replacing what it held)
//   save               clicks "&Save"
//   post               ticks "POST CLINICAL SUMMARY" and answers Yes
//   close              clicks "&Close", answering Yes to saving unsaved edits
//   discard            clicks "&Close", answering No (the edits are thrown away)
//   saves N            N saves in a row, each typing its number into the history of the present
//                      illness and the chief complaint, with a line "saved K" after each
//   meds N             generates the medicine record, then saves it N times, each time with its
//                      number as every line's dosage, with a line "saved K" after each
//   decide CHOICE [TEXT]
//                      the next "Changed on another workstation" question is answered with
//                      CHOICE: mine, theirs, or merge (saving TEXT); it is reported as
//                      "message question INTRO | MINE | THEIRS"
//   quit
//
// After each command it prints every message box shown as "message KIND TEXT" (line breaks as
// "\n"), then "done". A test may kill it at any moment.
#include "AppWindows.h"
#include "Guard.h"
#include "MessageRecorder.h"
#include "ScriptedModals.h"
#include "Tf_Main.h"
#include "EditorScreen.h"
#include "Tf_RFA.h"
#include "dm1/DatasetOperations.h"
#include "dm1/Tdm_1.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTabWidget>
#include <QTextStream>

#include <cstdio>
#include <iostream>
#include <string>

using namespace qor;

namespace {

QTextStream out(stdout);

const char* kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Information: return "information";
    case MessageKind::Warning: return "warning";
    case MessageKind::Confirmation: return "confirmation";
    case MessageKind::Error: return "error";
    }
    return "other";
}

void report(MessageRecorder& messages)
{
    for (const RecordedMessage& m : messages.shown())
        out << "message " << kindName(m.kind) << ' ' << QString(m.text).replace(u'\n', QLatin1String("\\n")) << '\n';
    messages.clear();
    out << "done" << Qt::endl;
}

void typeInto(const QString& name, const QString& text)
{
    QWidget* w = f_RFA->findChild<QWidget*>(name);
    if (!w) {
        messages().error(QStringLiteral("no control %1").arg(name));
        return;
    }
    QApplication::setActiveWindow(f_RFA);
    w->setFocus();
    if (auto* memo = qobject_cast<QPlainTextEdit*>(w))
        memo->selectAll();
    else if (auto* line = qobject_cast<QLineEdit*>(w))
        line->selectAll();
    QTest::keyClicks(w, text);
    qor::test::EditorScreen(f_RFA).button("&Save")->setFocus(); // leaving the control writes it to its dataset
}

void click(QWidget* w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 3) {
        std::cerr << "usage: qor_test_workstation LOGIN PASSWORD (in the folder of config.txt)\n";
        return 2;
    }
    const QString login = QString::fromLocal8Bit(argv[1]), password = QString::fromLocal8Bit(argv[2]);
    MessageRecorder messages;
    ScriptedModals modals;
    modals.expect(QStringLiteral("f_Login"), [&](QDialog& dialog) {
        dialog.findChild<QLineEdit*>(QStringLiteral("edit_username"))->setText(login);
        auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("edit_password"));
        edit->setText(password);
        QTest::keyClick(edit, Qt::Key_Return);
    });
    app::createWindows();
    if (!guarded([] { f_Main->FormShow(); }) || !f_Main->waitForSearch() || f_Main->userid() <= 0) {
        std::cerr << "the workstation could not start\n";
        return 1;
    }
    messages.clear();
    out << "ready" << Qt::endl;

    std::string line;
    while (std::getline(std::cin, line)) {
        const QString command = QString::fromStdString(line).trimmed();
        const QString verb = command.section(u' ', 0, 0);
        const QString rest = command.section(u' ', 1);
        if (verb == QLatin1String("quit"))
            break;
        if (verb == QLatin1String("open")) {
            guarded([&] {
                retarget(dm_1->brw_IpdList, conditions::byId(rest.toLongLong()));
                f_Main->ViewPatExecute();
            });
        } else if (verb == QLatin1String("type")) {
            typeInto(rest.section(u' ', 0, 0), rest.section(u' ', 1));
        } else if (verb == QLatin1String("decide")) {
            const QString choice = rest.section(u' ', 0, 0), merged = rest.section(u' ', 1);
            modals.expect(QStringLiteral("f_ConcurrentEdit"), [choice, merged](QDialog& dialog) {
                const auto text = [&dialog](const char* name) {
                    for (QPlainTextEdit* box : dialog.findChildren<QPlainTextEdit*>())
                        if (box->accessibleName().startsWith(QLatin1String(name)))
                            return box->toPlainText();
                    return QString();
                };
                QString intro;
                for (QLabel* label : dialog.findChildren<QLabel*>())
                    if (label->wordWrap())
                        intro = label->text();
                out << "message question " << intro << " | " << text("Your text") << " | " << text("Text saved by")
                    << '\n';
                if (choice == QLatin1String("merge")) {
                    for (QPlainTextEdit* box : dialog.findChildren<QPlainTextEdit*>())
                        if (box->accessibleName() == QLatin1String("Merged text"))
                            box->setPlainText(merged);
                }
                const QString button = choice == QLatin1String("mine")     ? QStringLiteral("Keep mine")
                                        : choice == QLatin1String("theirs") ? QStringLiteral("Take theirs")
                                                                            : QStringLiteral("Save the merged text");
                for (QPushButton* b : dialog.findChildren<QPushButton*>())
                    if (b->accessibleName() == button)
                        click(b);
            });
        } else if (verb == QLatin1String("save")) {
            click(qor::test::EditorScreen(f_RFA).button("&Save"));
        } else if (verb == QLatin1String("post")) {
            messages.answer(true);
            click(qor::test::EditorScreen(f_RFA).box("POST CLINICAL SUMMARY"));
        } else if (verb == QLatin1String("close") || verb == QLatin1String("discard")) {
            messages.answer(verb == QLatin1String("close") ? Answer::Yes : Answer::No);
            click(qor::test::EditorScreen(f_RFA).button("&Close"));
        } else if (verb == QLatin1String("saves")) {
            for (int k = 1; k <= rest.toInt(); ++k) {
                const QString text = QStringLiteral("SAVE %1").arg(k);
                typeInto(QStringLiteral("HISTORYOFPRESENTILLNESS"), text);
                typeInto(QStringLiteral("CHIEFCOMPLAINT"), text);
                click(qor::test::EditorScreen(f_RFA).button("&Save"));
                out << "saved " << k << Qt::endl;
            }
        } else if (verb == QLatin1String("meds")) {
            qor::test::EditorScreen(f_RFA).clickTab(QStringLiteral("Drugs and Medicine"));
            qor::test::EditorScreen(f_RFA).button("&Generate Medicine Record")->click();
            for (int k = 1; k <= rest.toInt(); ++k) {
                MemTable& lines = dm_1->tb_Drugs;
                for (int row = 0; row < lines.recordCount(); ++row) {
                    lines.setRecNo(row);
                    lines.edit();
                    lines.setValue(QStringLiteral("DOSAGE"), QStringLiteral("DOSE %1").arg(k));
                    lines.post();
                }
                qor::test::EditorScreen(f_RFA).button("&Save Medicine Record")->click();
                out << "saved " << k << Qt::endl;
            }
        } else {
            messages.information(QStringLiteral("unknown command %1").arg(command));
        }
        report(messages);
    }
    app::destroyWindows();
    return 0;
}
