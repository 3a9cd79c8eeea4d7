// How the editor reads, to the eye and to a screen reader: steady layouts, names that follow
// the captions, and documents that say what they cannot do yet.
#include "EditorFixture.h"

#include "AccessibleNames.h"
#include "RequiredMark.h"
#include "Vocabulary.h"
#include "dm1/Tdm_1.h"

#include <QAbstractItemView>
#include <QAction>
#include <QAccessible>
#include <QApplication>
#include <QPlainTextEdit>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>

using namespace qor;
using namespace qor::test;

namespace {

// Asks Qt's accessibility layer for the object's interface and returns the requested text. When Qt
// supplies no interface it returns an empty string, so the expectations below fail on an empty
// name instead of dereferencing null.
QString accessibleText(QObject* o, QAccessible::Text t)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(t) : QString();
}

} // namespace

// Opens the admitted draft and checks what a screen reader is given: the window's role and title,
// the QOR combo, the Print caption for each document, every item view, and the "Essentially
// normal" boxes.
TEST_P(EditorTest, AScreenReaderFindsTheEditorsControlsByWhatTheyShow)
{
    open(demo::kAdmittedDraft);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f_RFA);
    ASSERT_TRUE(window);
    // Either role passes. On failure the numeric role is printed so the actual value can be seen.
    EXPECT_TRUE(window->role() == QAccessible::Window || window->role() == QAccessible::Dialog)
        << "role " << int(window->role());
    EXPECT_EQ(window->text(QAccessible::Name), "Patient's Clinical Summary");

    EXPECT_EQ(accessibleText(screen().combo("QOR"), QAccessible::Name), "QOR");

    // The Print button is read by its caption, whichever document set it.
    const std::pair<const char*, const char*> documents[] = {
        {"Discharge Summary", "Print Discharge Summary"}, {"OB History and PE", "Print OB History & PE"},
        {"CF4", "Print CF4"}};
    // Each document button relabels Print. Both the widget's accessibleName and the accessibility
    // interface's Name are compared, so a name set on the widget that never reaches the interface
    // still fails.
    for (const auto& [document, caption] : documents) {
        click(screen().documentButton(QLatin1String(document)));
        EXPECT_EQ(screen().printButton()->accessibleName(), caption);
        EXPECT_EQ(accessibleText(screen().printButton(), QAccessible::Name), caption);
    }

    // Every item view must carry a name, except Qt's own helpers: combo drop-down lists, calendar
    // pop-ups and widgets whose object name starts with "qt_". The object name of a failing view
    // is printed.
    for (QAbstractItemView* grid : f_RFA->findChildren<QAbstractItemView*>()) {
        if (!grid->inherits("QComboBoxListView") && !grid->inherits("QCalendarView")
            && !grid->objectName().startsWith(QLatin1String("qt_"))) {
            EXPECT_FALSE(accessibleText(grid, QAccessible::Name).isEmpty()) << grid->objectName().toStdString();
        }
    }

    // "Essentially normal" stands in every system: each one says which.
    QSet<QString> systems;
    // Counts the boxes checked below; the set holds their descriptions with duplicates dropped.
    int normals = 0;
    // Walks every exam system's slots and keeps only those with a box captioned "Essentially
    // normal".
    for (const vocab::ExamSystem& s : vocab::kExamSystems)
        for (const vocab::Slot& slot : s.slot) {
            if (!slot.hasBox() || QLatin1String(slot.caption) != QLatin1String("Essentially normal"))
                continue;
            auto* normal = screen().findingBox(QLatin1String(slot.column));
            // Stops the test when a slot's column has no box on screen, because the following
            // lines would dereference it.
            ASSERT_TRUE(normal) << slot.column;
            EXPECT_EQ(normal->accessibleName(), "Essentially normal");
            EXPECT_EQ(accessibleText(normal, QAccessible::Description), QLatin1String(s.heading));
            systems.insert(normal->accessibleDescription());
            ++normals;
        }
    // There must be at least seven boxes. Because the set drops repeats, its size equals the count
    // only when all descriptions differ: seven boxes with two headings alike give a set of six and
    // fail.
    EXPECT_GE(normals, 7);
    EXPECT_EQ(systems.size(), normals);
}

TEST_P(EditorTest, TheLayoutStaysPutWhileTheUserWorks)
{
    open(demo::kAdmittedDraft);
    // Measuring before this would record a width taken before the final layout, and every later
    // comparison would then be against the wrong value.
    QApplication::processEvents(); // the window settles at its maximised size first
    ASSERT_TRUE(screen().documentButton("CF4"));
    QWidget* column = screen().documentButton("CF4")->parentWidget(); // the column of document buttons
    const int width = column->width();
    const int pagesLeft = screen().tabs()->x();
    // Clicks each document in turn and ends on CF4. After each click the button column's width and
    // the left edge of the tabs must match the values taken above.
    for (const char* document : {"Discharge Summary", "Medical Abstract", "Patient's Clinical Record",
                                 "OB History and PE", "CF3", "CF4"}) {
        QPushButton* b = screen().documentButton(QLatin1String(document));
        click(b);
        EXPECT_EQ(column->width(), width) << b->text().toStdString();
        EXPECT_EQ(screen().tabs()->x(), pagesLeft) << b->text().toStdString();
    }

    // The OB/GYN history opens and closes with "NOT APPLICABLE": red marks come and go, the
    // group and its fields keep their places and sizes.
    QGroupBox* ob = nullptr;
    // Finds the group by its title. If several groups have that title, the last one found is used.
    for (QGroupBox* g : f_RFA->findChildren<QGroupBox*>())
        if (g->title() == QLatin1String("OB/GYN History"))
            ob = g;
    ASSERT_TRUE(ob);
    // These reference geometries are taken before any toggle, so each later comparison is against
    // the starting layout.
    const QRect group = ob->geometry();
    const QSize field = screen().cf4<QLineEdit>("GRAVIDITY")->size();
    const QRect memo = screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS")->geometry();
    // Two rounds each click the box once and process events so the layout settles before
    // comparing. After both rounds the box is back in its starting state.
    for (int round = 0; round < 2; ++round) {
        click(screen().cf4<QCheckBox>("OBAPPLICABLE"));
        QApplication::processEvents();
        EXPECT_EQ(ob->geometry(), group);
        EXPECT_EQ(screen().cf4<QLineEdit>("GRAVIDITY")->size(), field);
        EXPECT_EQ(screen().cf4<QPlainTextEdit>("HISTORYOFPRESENTILLNESS")->geometry(), memo);
    }
    // Three clicks in all leave the box opposite to its start, and the assertion requires it
    // unchecked, so the draft must open with it checked.
    click(screen().cf4<QCheckBox>("OBAPPLICABLE"));
    QApplication::processEvents();
    ASSERT_FALSE(screen().cf4<QCheckBox>("OBAPPLICABLE")->isChecked());
    // With the history applicable, GRAVIDITY must show the required mark unless it already holds
    // non-blank text.
    EXPECT_TRUE(isMarkedRequired(screen().cf4<QLineEdit>("GRAVIDITY")) || !screen().cf4<QLineEdit>("GRAVIDITY")->text().trimmed().isEmpty());
    EXPECT_EQ(ob->geometry(), group);
    EXPECT_EQ(screen().cf4<QLineEdit>("GRAVIDITY")->size(), field);
}

// The letter prints what is stored: what the user sees is stored first, and the print is shown.
TEST_P(EditorTest, TheLetterIsStoredBeforeItPrints)
{
    const qint64 id = demo::kAdmittedDraft;
    // Removes any stored letter for this admission, so the final SELECT can only find the row
    // written by this print.
    exec(QStringLiteral("DELETE FROM HIS_REFFERALLETTER WHERE HOSPRECID = :ID"), {{QStringLiteral("ID"), id}});
    open(id);
    screen().chooseReferral("Refferal Letter");
    type(screen().memo("Reffered To"), QStringLiteral("PROVINCIAL HOSPITAL"));
    // Clears earlier messages so that only messages raised by the print click are checked.
    messages->clear();
    click(screen().printButton());
    EXPECT_TRUE(messages->texts(MessageKind::Information).isEmpty());
    // filter keeps the shown modals whose names contain "frp_". Exactly one, frp_RefLetter, must
    // have appeared.
    EXPECT_EQ(modals->shown().filter("frp_"), QStringList{"frp_RefLetter"});
    // The stored column equals the typed text, so the letter was saved by the print click itself.
    EXPECT_EQ(scalar(QStringLiteral("SELECT REFFEREDTO FROM HIS_REFFERALLETTER WHERE HOSPRECID = :ID"),
                     {{QStringLiteral("ID"), id}})
                  .toString(),
              "PROVINCIAL HOSPITAL");
}
