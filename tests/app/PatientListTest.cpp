// The patient list: what each search finds, the states and their colours, the legend, the
// footer, the search triggers and the re-selection of the patient opened last.
#include "AppFixture.h"

#include "DatasetGrid.h"
#include "DatasetTableModel.h"
#include "EditorScreen.h"
#include "MainScreen.h"
#include "PatientListColumns.h"
#include "Tf_Main.h"
#include "Tf_RFA.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QBrush>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace qor;
using namespace qor::test;

namespace {

using Ids = std::set<qlonglong>;

// One search to run: the list kind, the field the text filters, the text typed and the exact ids
// expected.
struct SearchCase {
    const char* label;
    bool discharged;
    int filter; // 0 LASTNAME, 1 FIRSTNAME, 2 HOSPNO
    QString text;
    Ids expected;
};

} // namespace

class PatientList : public AppOnEngine {
protected:
    void SetUp() override
    {
        AppOnEngine::SetUp();
        // A month of the past that the demo hospital leaves empty; ids chosen so "12" is in some.
        insertAdmission(7012, QStringLiteral("DELA CRUZ"), QStringLiteral("JUAN"), at(2019, 3, 10, 8, 0));
        insertAdmission(7112, QStringLiteral("O'BRIEN"), QStringLiteral("MARIA"), at(2019, 3, 11, 9, 0));
        insertAdmission(7120, QStringLiteral("SANTOS"), QStringLiteral("PEDRO"), at(2019, 3, 12, 10, 0));
        // Discharged at 23:59:00 on the last day, so inside the range; 7031 at 23:59:30 falls just
        // past it and is never listed.
        insertAdmission(7030, QStringLiteral("REYES"), QStringLiteral("ANA"), at(2019, 3, 2, 7, 0),
                        at(2019, 3, 31, 23, 59, 0), 0);
        insertAdmission(7031, QStringLiteral("GARCIA"), QStringLiteral("JOSE"), at(2019, 3, 3, 7, 0),
                        at(2019, 3, 31, 23, 59, 30), 6);
        insertAdmission(7032, QStringLiteral("LOPEZ"), QStringLiteral("ROSA"), at(2019, 3, 5, 7, 0),
                        at(2019, 3, 20, 11, 0), 10);
        insertAdmission(7034, QStringLiteral("NAVARRO"), QStringLiteral("LUZ"), at(2019, 3, 6, 7, 0),
                        at(2019, 3, 15, 9, 0), 6);
        // Admitted one minute before the range begins, so no search lists it.
        insertAdmission(7040, QStringLiteral("BAUTISTA"), QStringLiteral("LEA"), at(2019, 2, 28, 23, 59));
        // 7012: a draft first and a posted row after it; 7120 posted; 7112 none.
        insertSummary(7012, QStringLiteral("N"));
        insertSummary(7012, QStringLiteral("Y"));
        insertSummary(7120, QStringLiteral("Y"));
        // A summary whose posted flag is null counts as a draft in the discharged legend.
        insertSummary(7030, QVariant());
        // Signs in as DOCTOR, then sets the range to March 2019, where the rows above lie.
        startAs(QStringLiteral("DOCTOR"), QStringLiteral("doctor123"));
        main = MainScreen(f_Main);
        main.setDates(QDate(2019, 3, 1), QDate(2019, 3, 31));
    }

    void choose(bool discharged, int filter) { main.choose(discharged, filter); }

    // Types into the search box and presses Enter, as a user does, and waits for the rows.
    void searchByEnter(const QString& text) { main.searchByEnter(text); }

    // Row of an id in the list's dataset, used for model indexes and clicks.
    int rowOf(qlonglong id) const { return dm_1->brw_IpdList.findRow(QStringLiteral("ID"), id); }

    // Reads one role of the model at the id's row and the named column.
    QVariant cell(qlonglong id, const char* field, int role) const
    {
        const DatasetTableModel* model = main.list()->model();
        return model->data(model->index(rowOf(id), model->columnOf(QLatin1String(field))), role);
    }

    // Opens the listed admission from its row with "View Patient", as a user does.
    void openPatient(qlonglong id)
    {
        main.clickRow(rowOf(id));
        main.choose(QStringLiteral("View Patient"));
        ASSERT_TRUE(f_RFA->isVisible());
        EXPECT_EQ(EditorScreen(f_RFA).admissionShown(), id);
    }

    void closeEditor()
    {
        f_RFA->close();
        ASSERT_FALSE(f_RFA->isVisible());
        // Closing the editor starts a search, so the list is waited for before the test goes on.
        main.waitForList();
    }

    // Empty until SetUp replaces it with the real main window.
    MainScreen main{nullptr};
};

TEST_P(PatientList, EachSearchListsTheMatchingAdmissions)
{
    // The number cases rest on the ids: "12" matches 7012, 7112 and 7120, while "701" matches only
    // 7012; Enter keeps the blanks, so " SANTOS " finds nothing.
    const SearchCase cases[] = {
        {"admitted and still in the ward", false, 0, {}, {7012, 7112, 7120}},
        {"discharged up to 23:59:00 of the last day", true, 0, {}, {7030, 7032, 7034}},
        {"hospital number containing 12", false, 2, QStringLiteral("12"), {7012, 7112, 7120}},
        {"hospital number containing 701", false, 2, QStringLiteral("701"), {7012}},
        {"last name with a quote", false, 0, QStringLiteral("O'BRIEN"), {7112}},
        {"last name, typed in lower case", false, 0, QStringLiteral("dela"), {7012}},
        {"first name", false, 1, QStringLiteral("PED"), {7120}},
        {"percent matches any text", false, 0, QStringLiteral("%"), {7012, 7112, 7120}},
        {"underscore matches one character", false, 0, QStringLiteral("SANT_S"), {7120}},
        {"underscores longer than any name", false, 0, QString(40, u'_'), {}},
        {"blanks around the text are kept by Enter", false, 0, QStringLiteral(" SANTOS "), {}},
        {"non-Latin letters", false, 0, QStringLiteral("Ñoño 李"), {}},
        {"very long text", false, 1, QString(3000, u'X'), {}},
        {"SQL in the text", true, 0, QStringLiteral("' OR 1=1 --"), {}},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Cleared before each case, so every case checks only its own errors.
        messages.clear();
        choose(c.discharged, c.filter);
        searchByEnter(c.text);
        EXPECT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
        EXPECT_EQ(listedIds(), c.expected);
        // An empty result must show the empty text, and any hit must hide it.
        EXPECT_EQ(main.list()->isShowingEmptyText(), c.expected.empty());
    }
    EXPECT_EQ(main.list()->emptyText(), QStringLiteral("No Data To Display"));
}

TEST_P(PatientList, StatesColourTheNameAndCountInTheLegend)
{
    choose(false, 0);
    main.pressSearchButton();
    ASSERT_EQ(listedIds(), (Ids{7012, 7112, 7120}));
    // Draft names are yellow, posted names green, and a name with no summary has no background at
    // all.
    const QColor yellow(255, 255, 0), green(0, 128, 0);
    // The lower summary id decides: 7012 is a draft although a later row is posted.
    EXPECT_EQ(dm_1->brw_IpdList.valueAt(rowOf(7012), QStringLiteral("CF4POSTED")).toString(), QStringLiteral("N"));
    EXPECT_EQ(cell(7012, "PATNAME", Qt::BackgroundRole).value<QBrush>().color(), yellow);
    EXPECT_EQ(cell(7120, "PATNAME", Qt::BackgroundRole).value<QBrush>().color(), green);
    EXPECT_FALSE(cell(7112, "PATNAME", Qt::BackgroundRole).isValid());
    EXPECT_FALSE(cell(7120, "CASENO", Qt::BackgroundRole).isValid()); // only the name is coloured
    EXPECT_EQ(cell(7120, "PATNAME", Qt::DisplayRole).toString(), QStringLiteral("SANTOS, PEDRO M"));

    // Icons are compared by cache key, so the cells must carry the very same icons the app hands
    // out.
    const qint64 posted = app::postedMark().cacheKey();
    const qint64 notPosted = app::notPostedMark().cacheKey();
    EXPECT_EQ(cell(7120, "CF4POSTED", Qt::DecorationRole).value<QIcon>().cacheKey(), posted);
    EXPECT_EQ(cell(7012, "CF4POSTED", Qt::DecorationRole).value<QIcon>().cacheKey(), notPosted);
    EXPECT_EQ(cell(7112, "CF4POSTED", Qt::DecorationRole).value<QIcon>().cacheKey(), notPosted);

    // One of each state among the three admitted rows: 7112 empty, 7012 draft, 7120 posted.
    EXPECT_EQ(main.legend(QStringLiteral("Empty")), QStringLiteral("Empty (1)"));
    EXPECT_EQ(main.legend(QStringLiteral("Draft")), QStringLiteral("Draft (1)"));
    EXPECT_EQ(main.legend(QStringLiteral("Posted")), QStringLiteral("Posted (1)"));
    EXPECT_EQ(main.list()->footerText(0), QStringLiteral("No of Pat(s): 3"));
}

TEST_P(PatientList, DischargedListShowsTheDispositionColumn)
{
    choose(true, 0);
    searchByEnter(QString());
    EXPECT_TRUE(main.list()->isColumnVisible(QStringLiteral("DISPOSITION")));
    EXPECT_EQ(cell(7034, "DISPOSITION", Qt::DisplayRole).toString(), QStringLiteral("IMPROVED"));
    EXPECT_EQ(cell(7030, "DISPOSITION", Qt::DisplayRole).toString(), QString()); // 0
    EXPECT_EQ(cell(7032, "DISPOSITION", Qt::DisplayRole).toString(), QString()); // 10
    // A summary whose posted flag is empty is a draft; no summary at all is empty.
    EXPECT_EQ(main.legend(QStringLiteral("Draft")), QStringLiteral("Draft (1)"));
    // Discharged: 7030 has a null flag and counts as a draft; 7032 and 7034 have no summary, so
    // Empty counts 2.
    EXPECT_EQ(main.legend(QStringLiteral("Empty")), QStringLiteral("Empty (2)"));

    // Switching back searches at once and hides the column again.
    choose(false, 0);
    EXPECT_EQ(listedIds(), (Ids{7012, 7112, 7120}));
    EXPECT_FALSE(main.list()->isColumnVisible(QStringLiteral("DISPOSITION")));
}

TEST_P(PatientList, AutoRefreshTrimsTheSearchText)
{
    // Enter searches with the blanks kept, so nothing is found, and the box keeps the blanks as
    // well.
    searchByEnter(QStringLiteral(" SANTOS "));
    EXPECT_TRUE(listedIds().empty());
    EXPECT_EQ(main.searchBox()->text(), QStringLiteral(" SANTOS "));

    QTimer* refresh = main.refreshTimerByObjectName();
    QTest::mouseClick(main.autoRefresh(), Qt::LeftButton);
    EXPECT_TRUE(refresh->isActive());
    // Fires timeout directly to run exactly one refresh without waiting for the interval.
    ASSERT_TRUE(QMetaObject::invokeMethod(refresh, "timeout", Qt::DirectConnection)); // one tick
    EXPECT_FALSE(refresh->isActive()); // paused while its search runs
    // The refresh search trims the text, so it finds 7120; once the rows are shown the timer runs
    // again.
    EXPECT_EQ(listedIds(), (Ids{7120}));
    EXPECT_TRUE(refresh->isActive());
    QTest::mouseClick(main.autoRefresh(), Qt::LeftButton);
    EXPECT_FALSE(refresh->isActive());
}

TEST_P(PatientList, SearchReselectsThePatientOpenedLast)
{
    searchByEnter(QString());
    openPatient(7112);
    closeEditor();
    // Another row is clicked, yet the next search returns to 7112, the admission opened last.
    main.clickRow(rowOf(7012));
    searchByEnter(QString());
    EXPECT_EQ(dm_1->brw_IpdList.value(QStringLiteral("ID")).toLongLong(), 7112);
    EXPECT_EQ(main.listView()->currentIndex().row(), rowOf(7112));

    // Not in the new result: the list stays on its first row.
    choose(true, 0);
    searchByEnter(QString());
    openPatient(7034);
    closeEditor();
    choose(false, 0);
    searchByEnter(QString());
    ASSERT_EQ(listedIds(), (Ids{7012, 7112, 7120}));
    // 7034 is not among the admitted rows, so the dataset stays at record 0.
    EXPECT_EQ(dm_1->brw_IpdList.recNo(), 0);
}

TEST_P(PatientList, TheEditorClosingSearchesUnlessAutoRefreshRuns)
{
    searchByEnter(QString());
    openPatient(7120);
    // Blanks typed while the editor is open: the search run on closing still finds 7120, so that
    // search trims too.
    main.searchBox()->setText(QStringLiteral("  SANTOS  "));
    closeEditor();
    EXPECT_EQ(listedIds(), (Ids{7120}));
    EXPECT_TRUE(main.menuItem(QStringLiteral("View Patient"))->isEnabled());

    QTimer* refresh = main.refreshTimerByObjectName();
    // Turned on with setChecked, without a click, before the editor opens.
    main.autoRefresh()->setChecked(true);
    openPatient(7120);
    EXPECT_FALSE(refresh->isActive()); // the editor stops it
    main.searchBox()->setText(QStringLiteral("REYES"));
    closeEditor();
    EXPECT_TRUE(refresh->isActive());
    EXPECT_EQ(listedIds(), (Ids{7120})); // the timer will search, not the closing
}

TEST_P(PatientList, ClickingTheSearchBoxSelectsItsText)
{
    f_Main->show();
    main.searchBox()->setText(QStringLiteral("REYES"));
    // Clicks inside the box at (5, 5); processEvents then lets any queued handling run before the
    // selection is checked.
    QTest::mouseClick(main.searchBox(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_EQ(main.searchBox()->selectedText(), QStringLiteral("REYES"));
}

INSTANTIATE_TEST_SUITE_P(Engines, PatientList, engines(), paramLabel);

TEST_P(PatientList, ASearchStartedWhileAnotherRunsShowsTheLaterOnesRows)
{
    choose(true, 0);
    QTest::keyClick(main.searchBox(), Qt::Key_Return); // discharged, not yet shown when the next one starts
    // Switches to admitted patients by first name; typeText enters PED as a user would.
    choose(false, 1);
    typeText(main.searchBox(), QStringLiteral("PED"));
    QTest::keyClick(main.searchBox(), Qt::Key_Return);
    // Only the later search may show: 7120 alone, no disposition column and Empty (0).
    ASSERT_TRUE(main.waitForList());
    EXPECT_EQ(listedIds(), (Ids{7120}));
    EXPECT_FALSE(main.list()->isColumnVisible(QStringLiteral("DISPOSITION")));
    EXPECT_EQ(main.legend(QStringLiteral("Posted")), QStringLiteral("Posted (1)"));
    EXPECT_EQ(main.legend(QStringLiteral("Empty")), QStringLiteral("Empty (0)"));
    EXPECT_TRUE(messages.isEmpty());
}

TEST_P(PatientList, AFailingSearchShowsOneErrorAndKeepsTheList)
{
    searchByEnter(QString());
    ASSERT_EQ(listedIds(), (Ids{7012, 7112, 7120}));
    const QString legend = main.legend(QStringLiteral("Draft"));
    // DDL, which PostgreSQL will not prepare: sent as it is.
    const auto ddl = [this](const char* sql) { ASSERT_TRUE(QSqlQuery(db().handle()).exec(QLatin1String(sql))); };
    // Renaming the summary table makes the next search fail in the database.
    ddl("ALTER TABLE HIS_PHICCF4 RENAME TO HIS_PHICCF4_AWAY");
    messages.clear();
    searchByEnter(QStringLiteral("SANTOS"));
    // Exactly one error, and one message shown in all.
    EXPECT_EQ(messages.count(MessageKind::Error), 1);
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(listedIds(), (Ids{7012, 7112, 7120})); // the list as it was
    // The legend keeps the counts of the last good search.
    EXPECT_EQ(main.legend(QStringLiteral("Draft")), legend);

    // The next search after the fault is mended works again.
    ddl("ALTER TABLE HIS_PHICCF4_AWAY RENAME TO HIS_PHICCF4");
    messages.clear();
    searchByEnter(QStringLiteral("SANTOS"));
    EXPECT_TRUE(messages.isEmpty()) << messages.texts().join(u'|').toStdString();
    EXPECT_EQ(listedIds(), (Ids{7120}));
}
