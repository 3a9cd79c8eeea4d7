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

QString accessibleText(QObject* o, QAccessible::Text t)
{
    QAccessibleInterface* i = QAccessible::queryAccessibleInterface(o);
    return i ? i->text(t) : QString();
}

} // namespace

TEST_P(EditorTest, AScreenReaderFindsTheEditorsControlsByWhatTheyShow)
{
    open(demo::kAdmittedDraft);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(f_RFA);
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->role() == QAccessible::Window || window->role() == QAccessible::Dialog)
        << "role " << int(window->role());
    EXPECT_EQ(window->text(QAccessible::Name), "Patient's Clinical Summary");

    EXPECT_EQ(accessibleText(f_RFA->cxDBLookupComboBox1, QAccessible::Name), "QOR");

    // The Print button is read by its caption, whichever document set it.
    const std::pair<QPushButton*, const char*> documents[] = {
        {f_RFA->cxButton16, "Print Discharge Summary"}, {f_RFA->cxButton19, "Print OB History & PE"},
        {f_RFA->cxButton15, "Print CF4"}};
    for (const auto& [button, caption] : documents) {
        click(button);
        EXPECT_EQ(f_RFA->cxButton8->accessibleName(), caption);
        EXPECT_EQ(accessibleText(f_RFA->cxButton8, QAccessible::Name), caption);
    }

    for (QAbstractItemView* grid : f_RFA->findChildren<QAbstractItemView*>()) {
        if (!grid->inherits("QComboBoxListView") && !grid->inherits("QCalendarView")
            && !grid->objectName().startsWith(QLatin1String("qt_"))) {
            EXPECT_FALSE(accessibleText(grid, QAccessible::Name).isEmpty()) << grid->objectName().toStdString();
        }
    }

    // "Essentially normal" stands in every system: each one says which.
    QSet<QString> systems;
    int normals = 0;
    for (const vocab::ExamSystem& s : vocab::kExamSystems)
        for (const vocab::Slot& slot : s.slot) {
            if (!slot.hasBox() || QLatin1String(slot.caption) != QLatin1String("Essentially normal"))
                continue;
            auto* normal = control<QCheckBox>(QLatin1String(slot.column));
            ASSERT_TRUE(normal) << slot.column;
            EXPECT_EQ(normal->accessibleName(), "Essentially normal");
            EXPECT_EQ(accessibleText(normal, QAccessible::Description), QLatin1String(s.heading));
            systems.insert(normal->accessibleDescription());
            ++normals;
        }
    EXPECT_GE(normals, 7);
    EXPECT_EQ(systems.size(), normals);
}

TEST_P(EditorTest, TheLayoutStaysPutWhileTheUserWorks)
{
    open(demo::kAdmittedDraft);
    QApplication::processEvents(); // the window settles at its maximised size first
    QWidget* column = control<QWidget>("DocumentButtons");
    ASSERT_TRUE(column);
    const int width = column->width();
    const int pagesLeft = f_RFA->cxPageControl1->x();
    for (QPushButton* b : {f_RFA->cxButton16, f_RFA->cxButton17, f_RFA->cxButton18, f_RFA->cxButton19,
                           f_RFA->cxButton12, f_RFA->cxButton15}) {
        click(b);
        EXPECT_EQ(column->width(), width) << b->text().toStdString();
        EXPECT_EQ(f_RFA->cxPageControl1->x(), pagesLeft) << b->text().toStdString();
    }

    // The OB/GYN history opens and closes with "NOT APPLICABLE": red marks come and go, the
    // group and its fields keep their places and sizes.
    QGroupBox* ob = nullptr;
    for (QGroupBox* g : f_RFA->findChildren<QGroupBox*>())
        if (g->title() == QLatin1String("OB/GYN History"))
            ob = g;
    ASSERT_TRUE(ob);
    const QRect group = ob->geometry();
    const QSize field = f_RFA->GRAVIDITY->size();
    const QRect memo = f_RFA->HISTORYOFPRESENTILLNESS->geometry();
    for (int round = 0; round < 2; ++round) {
        click(f_RFA->OBAPPLICABLE);
        QApplication::processEvents();
        EXPECT_EQ(ob->geometry(), group);
        EXPECT_EQ(f_RFA->GRAVIDITY->size(), field);
        EXPECT_EQ(f_RFA->HISTORYOFPRESENTILLNESS->geometry(), memo);
    }
    click(f_RFA->OBAPPLICABLE);
    QApplication::processEvents();
    ASSERT_FALSE(f_RFA->OBAPPLICABLE->isChecked());
    EXPECT_TRUE(isMarkedRequired(f_RFA->GRAVIDITY) || !f_RFA->GRAVIDITY->text().trimmed().isEmpty());
    EXPECT_EQ(ob->geometry(), group);
    EXPECT_EQ(f_RFA->GRAVIDITY->size(), field);
}

// The letter prints what is stored: what the user sees is stored first, and the print is shown.
TEST_P(EditorTest, TheLetterIsStoredBeforeItPrints)
{
    const qint64 id = demo::kAdmittedDraft;
    exec(QStringLiteral("DELETE FROM HIS_REFFERALLETTER WHERE HOSPRECID = :ID"), {{QStringLiteral("ID"), id}});
    open(id);
    f_RFA->REFFERALLETTER1->trigger();
    type(f_RFA->findChild<QPlainTextEdit*>(QStringLiteral("rl_REFFEREDTO")), QStringLiteral("PROVINCIAL HOSPITAL"));
    messages->clear();
    click(f_RFA->cxButton8);
    EXPECT_TRUE(messages->texts(MessageKind::Information).isEmpty());
    EXPECT_EQ(modals->shown().filter("frp_"), QStringList{"frp_RefLetter"});
    EXPECT_EQ(scalar(QStringLiteral("SELECT REFFEREDTO FROM HIS_REFFERALLETTER WHERE HOSPRECID = :ID"),
                     {{QStringLiteral("ID"), id}})
                  .toString(),
              "PROVINCIAL HOSPITAL");
}
