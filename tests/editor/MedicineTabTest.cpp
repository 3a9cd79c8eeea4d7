// The "Drugs and Medicine" tab as a doctor or the pharmacy uses it: generating the record from
// the pharmacy's charges, completing and saving it, removing lines, the charges behind a
// line and the no-medicine declaration.
#include "EditorFixture.h"
#include "Find.h"

#include "DatasetGrid.h"
#include "Tf_Charges.h"
#include "Tf_Progress.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

using namespace qor;
using namespace qor::test;

namespace {

// The showcase admission's pharmacy: paracetamol 10 at 2.50 and 4 at 3.00 (another lot),
// 2 returned; amoxicillin 21 at 6.00; ceftriaxone 2 sold and 2 returned; two items the
// drug library does not know; a supply and a cancelled sale that do not count.
constexpr qint64 kShowcase = demo::kDischargedDraft;

DatasetGrid* medicineList() { return EditorScreen(f_RFA).grid("Drugs and Medicine"); }
QTableView* medicineGrid() { return medicineList()->view(); }

// The grid row of the line whose generic name starts so; -1 when none.
int rowOf(const QString& generic)
{
    const MemTable& lines = dm_1->tb_Drugs;
    for (int r = 0; r < lines.recordCount(); ++r)
        if (lines.valueAt(r, "GENERICDESCRIPTION").toString().startsWith(generic))
            return r;
    return -1;
}

// Puts the cell in edit mode with F2, as a user would, and returns the editor that opened.
QWidget* editCell(int row, const QString& field)
{
    QTableView* view = medicineGrid();
    const int column = medicineList()->model()->columnOf(field);
    view->setFocus();
    view->setCurrentIndex(view->model()->index(row, column));
    QTest::keyClick(view, Qt::Key_F2);
    return QApplication::focusWidget();
}

} // namespace

class MedicineTab : public EditorTest {
protected:
    int storedLines(qint64 admissionId, const char* cancelled = "N") const
    {
        return scalar("SELECT COUNT(*) FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND CANCELLED = :C",
                      {{"ID", admissionId}, {"C", cancelled}})
            .toInt();
    }
    void generate()
    {
        clickTab(tab::kDrugs);
        messages->clear();
        click(screen().button("&Generate Medicine Record"));
    }
};

TEST_P(MedicineTab, GeneratedRecordIsCompletedInTheGridAndSaved)
{
    open(kShowcase);
    generate();
    EXPECT_EQ(messages->texts(MessageKind::Information), QStringList{"Generating medicine record complete."});
    const MemTable& lines = dm_1->tb_Drugs;
    ASSERT_EQ(lines.recordCount(), 4);
    const int paracetamol = rowOf("PARACETAMOL");
    ASSERT_GE(paracetamol, 0);
    // Two prices and a return: 12 left, charged 25.00 + 12.00 - 5.00.
    EXPECT_DOUBLE_EQ(lines.valueAt(paracetamol, "QTY").toDouble(), 12);
    EXPECT_DOUBLE_EQ(lines.valueAt(paracetamol, "TOTAL").toDouble(), 32.0);
    EXPECT_EQ(rowOf("CEFTRIAXONE"), -1); // everything came back
    EXPECT_GE(rowOf("*ASCORBIC ACID"), 0);
    EXPECT_FALSE(f_Progress->isVisible());

    // The doctor gives the dosage by typing and picks the frequency from the list.
    QWidget* dosage = editCell(paracetamol, "DOSAGE");
    ASSERT_TRUE(qobject_cast<QLineEdit*>(dosage));
    static_cast<QLineEdit*>(dosage)->selectAll();
    QTest::keyClicks(dosage, "1 TAB EVERY 4 HOURS");
    QTest::keyClick(dosage, Qt::Key_Return);
    auto* frequency = qobject_cast<QComboBox*>(editCell(paracetamol, "FREQ"));
    ASSERT_TRUE(frequency);
    const int bid = frequency->findText("BID");
    ASSERT_GT(bid, 0);
    frequency->setCurrentIndex(bid);
    emit frequency->activated(bid);
    EXPECT_EQ(lines.valueAt(paracetamol, "FREQ").toString(), "BID");

    messages->clear();
    click(screen().button("&Save Medicine Record"));
    EXPECT_EQ(messages->texts(MessageKind::Warning),
              QStringList{"Some item(s) has/have no generic code indicated and cannot be saved at the moment!"});
    EXPECT_EQ(messages->texts(MessageKind::Information), QStringList{"Updating medicine record complete."});
    EXPECT_EQ(storedLines(kShowcase), 2);
    EXPECT_EQ(scalar("SELECT DOSSAGE FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND INVID = 1", {{"ID", kShowcase}})
                  .toString(),
              "1 TAB EVERY 4 HOURS");
    EXPECT_EQ(scalar("SELECT FREQNAME FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND INVID = 1", {{"ID", kShowcase}})
                  .toString()
                  .trimmed(),
              "BID");
    EXPECT_EQ(lines.recordCount(), 2); // the lines without drug code are gone after the reload
}

TEST_P(MedicineTab, TextStillBeingTypedIsSavedWithTheRecord)
{
    open(kShowcase);
    generate();
    QWidget* dosage = editCell(rowOf("AMOXICILLIN"), "DOSAGE");
    static_cast<QLineEdit*>(dosage)->selectAll();
    QTest::keyClicks(dosage, "500MG TID");
    click(screen().button("&Save Medicine Record"));
    EXPECT_EQ(scalar("SELECT DOSSAGE FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND INVID = 2", {{"ID", kShowcase}})
                  .toString(),
              "500MG TID");
}

TEST_P(MedicineTab, RemovingLines)
{
    open(kShowcase);
    generate();
    // A line not saved yet touches no stored row.
    medicineGrid()->selectRow(rowOf("*LAGUNDI"));
    screen().gridAction("Drugs and Medicine", "Delete")->trigger();
    EXPECT_EQ(rowOf("*LAGUNDI"), -1);
    EXPECT_EQ(storedLines(kShowcase) + storedLines(kShowcase, "Y"), 0);

    // A stored line is cancelled with the user and the server's time.
    click(screen().button("&Save Medicine Record"));
    ASSERT_EQ(storedLines(kShowcase), 2);
    medicineGrid()->selectRow(rowOf("AMOXICILLIN"));
    screen().gridAction("Drugs and Medicine", "Delete")->trigger();
    EXPECT_EQ(storedLines(kShowcase), 1);
    EXPECT_EQ(scalar("SELECT CANCELLEDBY FROM HIS_PHICDRUGS WHERE HOSPID = :ID AND CANCELLED = 'Y'", {{"ID", kShowcase}})
                  .toLongLong(),
              userId());
}

TEST_P(MedicineTab, DoubleClickShowsTheChargesBehindALine)
{
    open(kShowcase);
    generate();
    QStringList texts;
    QColor refColour;
    modals->expect("f_Charges", [&](QDialog& dialog) {
        // The line's generic name heads the charges, in its own label.
        auto* heading = named<QLabel>(&dialog, "PARACETAMOL");
        ASSERT_TRUE(heading);
        EXPECT_EQ(heading->objectName(), "cxLabel1");
        auto* grid = named<DatasetGrid>(&dialog, "Medicine Charges");
        ASSERT_TRUE(grid);
        texts << heading->text() << grid->footerText(3) << grid->footerText(5);
        DatasetTableModel* model = grid->model();
        texts << QString::number(model->rowCount());
        refColour = model->data(model->index(2, 0), Qt::BackgroundRole).value<QColor>();
        // Every date shows whole, with the cell's margins.
        QTableView* list = grid->view();
        const int date = model->columnOf("SALESDATE");
        const int margin = 2 * (list->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1);
        for (int r = 0; r < model->rowCount(); ++r)
            EXPECT_LE(list->fontMetrics().horizontalAdvance(model->displayText(r, date)) + margin, list->columnWidth(date))
                << model->displayText(r, date).toStdString();
    });
    QTableView* view = medicineGrid();
    const QModelIndex cell = view->model()->index(rowOf("PARACETAMOL"), 0);
    ASSERT_TRUE(view->isVisible());
    const QPoint at = view->visualRect(cell).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(modals->shown().last(), "f_Charges");
    // Two sales and the return, which counts against both sums.
    EXPECT_EQ(texts, (QStringList{"PARACETAMOL", "12", "32.00", "3"}));
    EXPECT_EQ(refColour, QColor(255, 0, 0));
}

TEST_P(MedicineTab, NoMedicineCategoryIsRefusedWhenThePharmacyCharged)
{
    open(kShowcase);
    clickTab(tab::kDrugs);
    messages->clear();
    click(screen().findingBox("NB"));
    EXPECT_EQ(messages->texts(MessageKind::Information),
              (QStringList{"Generating medicine record complete.",
                           "Patient has drugs and medicine charges found. Cannot perform this function!"}));
    for (QCheckBox* box : {screen().findingBox("OPD"), screen().findingBox("NB"), screen().findingBox("WB")}) {
        EXPECT_FALSE(box->isChecked()) << box->objectName().toStdString();
        EXPECT_EQ(dm_1->qry_RFA.text(box->objectName()), "N");
    }
}

TEST_P(MedicineTab, NoMedicineCategoryStandsWithoutCharges)
{
    const qint64 id = demo::kDischargedWithoutSummary;
    exec("UPDATE HIS_SALES SET CANCELLED = 'Y' WHERE REFID = :ID", {{"ID", id}});
    open(id);
    clickTab(tab::kDrugs);
    messages->clear();
    click(screen().findingBox("NB"));
    EXPECT_EQ(messages->texts(MessageKind::Information), QStringList{"No medicine charges found."});
    EXPECT_TRUE(screen().findingBox("NB")->isChecked());
    EXPECT_EQ(dm_1->qry_RFA.text("NB"), "Y");
}

TEST_P(MedicineTab, ThePharmacyKeepsTheRecordAlone)
{
    signIn("PHARMACY", "pharma123");
    open(kShowcase);
    EXPECT_EQ(screen().visibleTabs(), QStringList{"Drugs and Medicine (Rx Access)"});
    messages->clear();
    click(screen().button("&Generate Medicine Record"));
    ASSERT_EQ(dm_1->tb_Drugs.recordCount(), 4);
    click(screen().button("&Save Medicine Record"));
    EXPECT_EQ(storedLines(kShowcase), 2);
    f_RFA->close();
    EXPECT_FALSE(f_RFA->isVisible());
}

TEST_P(MedicineTab, APostedRecordIsLocked)
{
    open(demo::kWithMedicineRecord);
    clickTab(tab::kDrugs);
    EXPECT_GT(dm_1->tb_Drugs.recordCount(), 0);
    EXPECT_FALSE(screen().button("&Generate Medicine Record")->isEnabled());
    EXPECT_EQ(medicineGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_FALSE(screen().gridAction("Drugs and Medicine", "Delete")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Engines, MedicineTab, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
