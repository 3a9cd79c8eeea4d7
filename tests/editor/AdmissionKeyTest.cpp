// The editor works on the admission it opened, wherever the patient list moves meanwhile, and
// copies the posting state from the summary as stored when it closes.
#include "EditorFixture.h"

#include "ReportPreview.h"
#include "MainScreen.h"
#include "Tf_Main.h"
#include "dm1/Tdm_1.h"

#include <QCheckBox>
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>

using namespace qor;
using namespace qor::test;

namespace {

// Written onto the listed admission by markOther, so that a print following the list instead of
// the editor would show one of these strings on paper.
constexpr const char* kOtherPhysician = "DR. OF ANOTHER PATIENT";
constexpr const char* kOtherOrder = "ORDER GIVEN FOR ANOTHER PATIENT";

// What the user does in the main window while the editor is open: the list shows the
// admitted or the discharged patients, searched again, and the cursor goes to another row.
void moveListTo(qint64 admissionId, bool discharged)
{
    // The radio button chosen decides which patients the next search brings, and the empty search
    // then reloads the list before the cursor is moved. An ASSERT inside this void helper returns
    // only from the helper, so a failed wait or locate is recorded but the calling test carries
    // on.
    const MainScreen list(f_Main);
    (discharged ? list.discharged() : list.admitted())->setChecked(true);
    f_Main->search(QString());
    ASSERT_TRUE(f_Main->waitForSearch()); // the search runs off the window
    // locate puts the cursor of brw_IpdList on the row whose ID is admissionId; the test later
    // checks that it is still there after posting.
    ASSERT_TRUE(dm_1->brw_IpdList.locate(QStringLiteral("ID"), admissionId)) << admissionId;
}

// The texts the print placed, by "dataset.FIELD".
QMultiMap<QString, QString> printed(const report::ReportDocument& doc)
{
    // Keys join dataset and field with a dot: dataset db_IPD and field PATNAME give
    // "db_IPD.PATNAME". The multimap keeps every placement, so a field printed on three pages
    // gives three values under one key. Items with no item pointer or no dataset are skipped.
    QMultiMap<QString, QString> out;
    for (int page = 0; page < doc.pageCount(); ++page)
        for (const report::Placed& p : doc.page(page).items)
            if (p.item && !p.item->dataset.isEmpty())
                out.insert(p.item->dataset + QLatin1Char('.') + p.item->field, p.text);
    return out;
}

} // namespace

// Adds helpers that give another admission a distinct physician and order, and that record its
// posting columns so a test can show they were never written.
class EditorAdmission : public EditorTest {
protected:
    // Another admission the list can move to, made easy to tell apart on paper.
    void markOther(qint64 other)
    {
        // Gives the other admission its own attending physician and one validated, uncancelled
        // doctors order, both easy to find among the printed texts.
        exec("UPDATE HIS_HOSPITALRECORD SET ATNDGPHYSNAME = :P WHERE ID = :ID", {{"P", kOtherPhysician}, {"ID", other}});
        exec("INSERT INTO HIS_DOCTORSORDER (HOSPITALRECNO, DATEORDERED, DOCTORSORDER, VALIDATE, CANCELLED) "
             "VALUES (:ID, :AT, :TEXT, 'Y', 'N')",
             {{"ID", other}, {"AT", QDateTime(QDate(2024, 1, 2), QTime(8, 0))}, {"TEXT", kOtherOrder}});
    }

    // Snapshot compares all four stored values through QVariant equality, so a NULL becoming a
    // value or a moved update stamp makes two snapshots differ.
    struct Snapshot {
        QVariant summaryPosted, summaryUpdated, admissionPosted, admissionPostedBy;
        bool operator==(const Snapshot& o) const
        {
            return summaryPosted == o.summaryPosted && summaryUpdated == o.summaryUpdated
                   && admissionPosted == o.admissionPosted && admissionPostedBy == o.admissionPostedBy;
        }
    };
    // Reads the values through stored and storedAdmission at the moment of the call; a later call
    // after any write can differ.
    Snapshot snapshot(qint64 id) const
    {
        return {stored(id, "CF4POSTED"), stored(id, "UPDATEDDATETIME"), storedAdmission(id, "CF4POSTED"),
                storedAdmission(id, "CF4POSTEDBY")};
    }
};

TEST_P(EditorAdmission, PostingPrintingAndClosingBelongToTheEditorsAdmission)
{
    // Each case pairs the editor's admission with a listed admission in the other discharge state;
    // posts says whether posting is expected to succeed, which the cases give only for the
    // discharged admission.
    struct Case {
        const char* name;
        qint64 editors;
        qint64 listed;
        bool listDischarged;
        bool posts;
    };
    const Case cases[] = {
        {"still admitted, the list on the discharged patients", demo::kAdmittedDraft, demo::kDischargedPosted, true,
         false},
        {"discharged, the list on the admitted patients", demo::kDischargedDraft, demo::kAdmittedWithoutSummary,
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // markOther runs before open, so the other admission's physician and order are already
        // stored when the editor loads; the list is moved only after open, while the editor is
        // showing.
        makeComplete(c.editors);
        markOther(c.listed);
        open(c.editors);
        moveListTo(c.listed, c.listDischarged);
        // Taken after the list has moved and before any click, so only posting, printing or
        // closing can make it differ at the end.
        const Snapshot otherBefore = snapshot(c.listed);
        messages->clear();

        // The confirmation is answered yes beforehand, so only the discharge state decides the
        // outcome: a success message and CF4POSTED 'Y' for the discharged admission, a warning and
        // no 'Y' for the admitted one.
        messages->answer(true);
        click(screen().box("POST CLINICAL SUMMARY"));
        if (c.posts) {
            EXPECT_EQ(messages->texts(MessageKind::Information),
                      QStringList{"Patient Clinical Summary has been posted successfully!"});
            EXPECT_EQ(stored(c.editors, "CF4POSTED").toString(), "Y");
        } else {
            EXPECT_EQ(messages->texts(MessageKind::Warning),
                      QStringList{"Patient is not yet discharged! Cannot post CF4 at the moment."});
            EXPECT_NE(stored(c.editors, "CF4POSTED").toString(), "Y");
        }
        EXPECT_EQ(dm_1->brw_IpdList.value("ID").toLongLong(), c.listed); // the list stayed where it was put

        // The print reads the editor's admission: its physician, its orders, its name.
        std::optional<QMultiMap<QString, QString>> onPaper;
        // The script runs when the preview opens: it keeps the placed texts, requires the title to
        // start with "CF4 – " then the editor's ID and a space, and rejects the preview so the
        // click returns.
        modals->expect("frp_CF4", [&](QDialog& preview) {
            onPaper = printed(static_cast<report::ReportPreview&>(preview).document());
            EXPECT_TRUE(preview.windowTitle().startsWith(QStringLiteral("CF4 \u2013 %1 ").arg(c.editors)))
                << preview.windowTitle().toStdString();
            preview.reject();
        });
        click(screen().printButton());
        // onPaper stays empty if the preview never opened; the messages shown are printed to say
        // why.
        ASSERT_TRUE(onPaper.has_value()) << messages->texts().join("|").toStdString();
        const QString physician = storedAdmission(c.editors, "ATNDGPHYSNAME").toString().trimmed();
        // The expected list is the editor's physician repeated once per placement, so every placed
        // physician must match; the next check stops this passing when nothing was placed at all.
        EXPECT_EQ(onPaper->values("db_IPD.ATNDGPHYSNAME"), QStringList(onPaper->count("db_IPD.ATNDGPHYSNAME"), physician));
        EXPECT_FALSE(onPaper->values("db_IPD.ATNDGPHYSNAME").isEmpty());
        EXPECT_FALSE(onPaper->values("db_DocOrder.DESCRIPTION").contains(kOtherOrder));
        EXPECT_FALSE(onPaper->values("db_DocOrder.DESCRIPTION").isEmpty());
        // Every printed patient name must start with the editor's stored last name, trimmed on
        // both reads.
        for (const QString& name : onPaper->values("db_IPD.PATNAME"))
            EXPECT_TRUE(name.startsWith(storedAdmission(c.editors, "LASTNAME").toString().trimmed())) << name.toStdString();

        f_RFA->close();
        ASSERT_FALSE(f_RFA->isVisible());
        // Closing must copy the summary's posted flag onto the admission, leave the listed
        // admission as its snapshot recorded it, and clear RECORDHOLDERID.
        EXPECT_EQ(storedAdmission(c.editors, "CF4POSTED").toString(), stored(c.editors, "CF4POSTED").toString());
        EXPECT_TRUE(snapshot(c.listed) == otherBefore) << "the listed admission was written";
        EXPECT_TRUE(stored(c.editors, "RECORDHOLDERID").isNull());
    }
}

TEST_P(EditorAdmission, ClosingCopiesThePostingStateAsStoredNotAsOpened)
{
    const qint64 id = demo::kDischargedPosted;
    struct Case {
        const char* name;
        bool switchDocument; // a save of the summary runs before closing
    };
    for (const Case c : {Case{"closed at once", false}, Case{"saved, then closed", true}}) {
        SCOPED_TRACE(c.name);
        // Both rows are set posted before opening, so the editor opens with the posting box
        // checked.
        exec("UPDATE HIS_PHICCF4 SET CF4POSTED = 'Y' WHERE HOSPITALRECORDID = :ID", {{"ID", id}});
        exec("UPDATE HIS_HOSPITALRECORD SET CF4POSTED = 'Y', CF4POSTEDBY = 1 WHERE ID = :ID", {{"ID", id}});
        open(id);
        ASSERT_TRUE(screen().box("POST CLINICAL SUMMARY")->isChecked());

        // Another workstation unposts the summary while this editor shows it posted.
        {
            // A second connection writes as another workstation would; leaving the block destroys
            // it before the editor closes.
            std::unique_ptr<Database> other = db->connect(QStringLiteral("other workstation"));
            other->exec("UPDATE HIS_PHICCF4 SET CF4POSTED = 'N', UNPOSTREMARKS = 'WRONG CASE RATE' "
                        "WHERE HOSPITALRECORDID = :ID",
                        {{"ID", id}});
            other->exec("UPDATE HIS_HOSPITALRECORD SET CF4POSTED = 'N', CF4POSTEDBY = NULL, CF4POSTEDDATETIME = NULL "
                        "WHERE ID = :ID",
                        {{"ID", id}});
        }
        // In either case the admission must end with the 'N' now stored, not the 'Y' the editor
        // showed when it opened.
        if (c.switchDocument)
            click(screen().documentButton("Discharge Summary"));
        f_RFA->close();
        ASSERT_FALSE(f_RFA->isVisible());
        EXPECT_EQ(stored(id, "CF4POSTED").toString(), "N");
        EXPECT_EQ(storedAdmission(id, "CF4POSTED").toString(), "N");
        // toInt gives 0 for NULL, so a NULL poster on both sides also compares equal.
        EXPECT_EQ(storedAdmission(id, "CF4POSTEDBY").toInt(), stored(id, "CF4POSTEDBY").toInt());
    }
}

INSTANTIATE_TEST_SUITE_P(Engines, EditorAdmission, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });
