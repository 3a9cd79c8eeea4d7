/*
 * Checks exportPdf and Report runs against the form.json fixture: two pages by default, with the
 * "extra" page hidden unless it is asked for. The tests cover where values and captions land, each
 * page's own paper size, which pages print, and how a preprinted-paper run shifts values and drops
 * the drawing. They also cover where backgrounds come from and the failures that must throw.
 * Several failure tests also check that an earlier file at the output path survives unchanged with
 * nothing left beside it. On Unix, the file modes of new exports are checked as well.
 */
#include "MemoryReportData.h"
#include "PageOutput.h"
#include "ReadBack.h"
#include "Report.h"
#include "ReportError.h"
#include "TemplateLoader.h"
#include "FileSizeLimit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

using namespace qor::report;
using namespace qor::report::test;

namespace {

const QString kForm = QStringLiteral(QOR_REPORT_FIXTURES "/form.json");
constexpr double kDpi = 150;

// Fills the patient's last name, which goes on the first page, and the hospital name, which goes
// on the second.
MemoryReportData formData()
{
    MemoryReportData data;
    data.addRow(QStringLiteral("db_Patient"), {{QStringLiteral("LASTNAME"), QStringLiteral("Delacruz")}});
    data.addRow(QStringLiteral("db_Hospital"),
                {{QStringLiteral("HOSPITAL"), QStringLiteral("Saint Jude Hospital")}});
    return data;
}

class PdfExportTest : public ::testing::Test {
protected:
    // Each call writes to a new numbered file (out1.pdf, out2.pdf, …), so two exports in one test
    // never overwrite each other.
    QString write(const Report& report, const RenderOptions& options = {})
    {
        const QString path = dir.filePath(QStringLiteral("out%1.pdf").arg(++files));
        exportPdf(report.run(formData(), options), path);
        return path;
    }
    QTemporaryDir dir;
    int files = 0;
};

} // namespace

TEST_F(PdfExportTest, ValuesLandOnTheirPagesOverTheBackground)
{
    Report report = Report::fromFile(kForm);
    report.setText(QStringLiteral("NOTE"), QStringLiteral("Handwritten"));
    const QStringList pages = pdfPageTexts(write(report));
    ASSERT_EQ(pages.size(), 2);
    for (const char* text : {"Delacruz", "Handwritten", "Printed Caption"})
        EXPECT_TRUE(pages[0].contains(QLatin1String(text))) << text;
    EXPECT_TRUE(pages[1].contains(QLatin1String("Saint Jude Hospital")));
    EXPECT_FALSE(pages.join(QString()).contains(QLatin1String("Extra Sheet")));
}

// The two default pages are 148 by 210 mm upright; the extra page is the same size turned
// sideways.
TEST_F(PdfExportTest, EachPageKeepsItsOwnPaperSize)
{
    Report report = Report::fromFile(kForm);
    report.setPageVisible(QStringLiteral("extra"), true);
    const QVector<QSizeF> sizes = pdfPageSizesMm(write(report));
    const QSizeF expected[] = {{148, 210}, {148, 210}, {210, 148}};
    ASSERT_EQ(sizes.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(sizes[i].width(), expected[i].width(), 0.2) << i;
        EXPECT_NEAR(sizes[i].height(), expected[i].height(), 0.2) << i;
    }
}

// A text box left unset prints the text written in the template, "Unset".
TEST_F(PdfExportTest, UnsetBoxPrintsItsTemplateText)
{
    const QStringList pages = pdfPageTexts(write(Report::fromFile(kForm)));
    ASSERT_FALSE(pages.isEmpty());
    EXPECT_TRUE(pages[0].contains(QLatin1String("Unset")));
}

struct VisibilityCase {
    QStringList hide;
    QStringList show;
    QStringList pageMarkers; // one per expected page, in order
};

class PageVisibilityTest : public PdfExportTest, public ::testing::WithParamInterface<VisibilityCase> {};

// Hides are applied before shows. Pages print in template order whatever order the calls come in,
// and a hidden page adds nothing.
TEST_P(PageVisibilityTest, OnlyVisiblePagesPrintInTemplateOrder)
{
    Report report = Report::fromFile(kForm);
    for (const QString& p : GetParam().hide)
        report.setPageVisible(p, false);
    for (const QString& p : GetParam().show)
        report.setPageVisible(p, true);
    const QStringList pages = pdfPageTexts(write(report));
    ASSERT_EQ(pages.size(), GetParam().pageMarkers.size());
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_TRUE(pages[i].contains(GetParam().pageMarkers[i])) << i;
}

// With nothing changed, the front and back pages print. Hiding front and showing extra gives back
// then extra. Hiding both leaves extra alone.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageVisibilityTest,
    ::testing::Values(
        VisibilityCase{{}, {}, {QStringLiteral("Delacruz"), QStringLiteral("Saint Jude")}},
        VisibilityCase{{QStringLiteral("front")}, {QStringLiteral("extra")},
                       {QStringLiteral("Saint Jude"), QStringLiteral("Extra Sheet")}},
        VisibilityCase{{QStringLiteral("front"), QStringLiteral("back")}, {QStringLiteral("extra")},
                       {QStringLiteral("Extra Sheet")}}));

TEST_F(PdfExportTest, PreprintedPaperGetsOnlyTheValuesShiftedByTheOffset)
{
    Report report = Report::fromFile(kForm);
    report.setText(QStringLiteral("NOTE"), QStringLiteral("Handwritten"));
    const QVector<PdfWord> plain = pdfWords(write(report));
    // The options turn backgrounds off and move every value 3 mm right and 2 mm up. That is why
    // each left edge must differ by +3 and each top by -2, and why the printed caption vanishes.
    const QVector<PdfWord> preprinted = pdfWords(write(report, {false, QPointF(3, -2)}));

    for (const char* value : {"Delacruz", "Handwritten"}) {
        const auto a = wordsNamed(plain, QLatin1String(value));
        const auto b = wordsNamed(preprinted, QLatin1String(value));
        ASSERT_EQ(a.size(), 1);
        ASSERT_EQ(b.size(), 1);
        EXPECT_NEAR(b[0].boxMm.left() - a[0].boxMm.left(), 3.0, 0.1) << value;
        EXPECT_NEAR(b[0].boxMm.top() - a[0].boxMm.top(), -2.0, 0.1) << value;
    }
    EXPECT_EQ(wordsNamed(plain, QStringLiteral("Printed")).size(), 1);
    EXPECT_TRUE(wordsNamed(preprinted, QStringLiteral("Printed")).isEmpty());

    // The background's heading and frame are drawn, not text: look at the pixels.
    const QRectF heading(10, 10, 30, 6);
    // The same heading area has ink with backgrounds on and none with them off.
    EXPECT_GT(inkIn(renderPageImage(report.run(formData()), 0, kDpi), heading, kDpi), 0);
    EXPECT_EQ(inkIn(renderPageImage(report.run(formData(), {false, QPointF(3, -2)}), 0, kDpi),
                    heading, kDpi),
              0);
}

// A background file that cannot be found makes run throw. With backgrounds off, the same report
// still lays out its two default pages.
TEST_F(PdfExportTest, MissingBackgroundFailsUnlessBackgroundsAreOff)
{
    TemplateDef def = loadTemplate(kForm);
    def.pages[0].background = QStringLiteral("nowhere.svg");
    const Report report(def);
    EXPECT_THROW(report.run(formData()), ReportError);
    EXPECT_EQ(report.run(formData(), {false, {}}).pageCount(), 2);
}

// A scan named front.png in a folder passed to setBackgroundDirs replaces the first page's shipped
// drawing. The scan is solid black, so ink shows even where the drawing is blank.
TEST_F(PdfExportTest, InstallationScanReplacesTheShippedDrawing)
{
    QImage scan(148, 210, QImage::Format_RGB32);
    scan.fill(Qt::black);
    ASSERT_TRUE(scan.save(dir.filePath(QStringLiteral("front.png"))));
    Report report = Report::fromFile(kForm);
    report.setBackgroundDirs({dir.path()});
    const ReportDocument doc = report.run(formData());
    EXPECT_EQ(doc.page(0).background, dir.filePath(QStringLiteral("front.png")));
    const QRectF blankOfTheDrawing(100, 150, 20, 20);
    // 20 mm at 150 dpi truncates to 118 pixels, so the area is 13924 pixels and more than 12531
    // must be inked.
    const int area = int(20 * kDpi / 25.4) * int(20 * kDpi / 25.4);
    EXPECT_GT(inkIn(renderPageImage(doc, 0, kDpi), blankOfTheDrawing, kDpi), area * 9 / 10);
    const ReportDocument shipped = Report::fromFile(kForm).run(formData());
    EXPECT_EQ(inkIn(renderPageImage(shipped, 0, kDpi), blankOfTheDrawing, kDpi), 0);
}

TEST_F(PdfExportTest, UnwritableFolderIsAnError)
{
    const ReportDocument doc = Report::fromFile(kForm).run(formData());
    // The parent folders do not exist; the export must throw, not create them.
    EXPECT_THROW(exportPdf(doc, dir.filePath(QStringLiteral("missing/sub/out.pdf"))), ReportError);
}

TEST_F(PdfExportTest, FailedWriteIsAnErrorAndKeepsTheFileThatWasThere)
{
    const ReportDocument doc = Report::fromFile(kForm).run(formData());
    // every write to /dev/full fails as on a full disk; a device is never an output
    EXPECT_THROW(exportPdf(doc, QStringLiteral("/dev/full")), ReportError);
    // A folder is not a valid output path either.
    EXPECT_THROW(exportPdf(doc, dir.path()), ReportError);

    const QString path = dir.filePath(QStringLiteral("kept.pdf"));
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("the earlier export");
    }
    // a document with no page fails after the output was begun
    EXPECT_THROW(exportPdf(ReportDocument(), path), ReportError);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the earlier export"));
    // Only the earlier file remains in the folder, so no partial or temporary output was left
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("kept.pdf")});
}

#ifdef Q_OS_UNIX
TEST_F(PdfExportTest, AFullDiskKeepsTheEarlierFileWhateverTheSizeOfTheNewOne)
{
    // The size of a complete export sets the limits below: nothing, half the file, and one byte
    // short of the whole file.
    const ReportDocument doc = Report::fromFile(kForm).run(formData());
    const QString whole = dir.filePath(QStringLiteral("whole.pdf"));
    exportPdf(doc, whole);
    const qint64 size = QFileInfo(whole).size();
    ASSERT_GT(size, 2);
    const QString path = dir.filePath(QStringLiteral("kept.pdf"));
    // Already full; full within the first buffer of writes; full one byte short of the end.
    for (const rlim_t room : {rlim_t(0), rlim_t(size / 2), rlim_t(size - 1)}) {
        SCOPED_TRACE(room);
        {
            QFile old(path);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
            old.write("the earlier export");
        }
        {
            const qor::test::FileSizeLimit full(room);
            // A full disk throws OutputError.
            EXPECT_THROW(exportPdf(doc, path), OutputError);
        }
        QFile kept(path);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("the earlier export"));
        // Hidden files are listed too, so a leftover hidden temporary file would fail the check.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                  (QStringList{QStringLiteral("kept.pdf"), QStringLiteral("whole.pdf")}));
    }
}

TEST_F(PdfExportTest, APdfIsReadableByItsOwnerOnlyUnlessTheGroupIsAsked)
{
    const ReportDocument doc = Report::fromFile(kForm).run(formData());
    // With the umask cleared and the earlier file open to everyone, the only thing that can narrow
    // the new modes is exportPdf itself.
    const mode_t before = ::umask(0); // even a umask that lets everyone read
    const QString own = dir.filePath(QStringLiteral("own.pdf"));
    const QString shared = dir.filePath(QStringLiteral("shared.pdf"));
    {
        QFile earlier(own); // an earlier export that everyone could read
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("old");
        earlier.setPermissions(QFile::Permissions(0x7777));
    }
    exportPdf(doc, own);
    exportPdf(doc, shared, qor::FileAccess::OwnerAndGroup);
    ::umask(before);
    struct stat st{};
    ASSERT_EQ(::stat(QFile::encodeName(own).constData(), &st), 0);
    // By default only the owner may read and write the file, even when it replaces a
    // world-readable one. OwnerAndGroup adds group read only, giving 0640.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    ASSERT_EQ(::stat(QFile::encodeName(shared).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    // The owner-only file is still a complete PDF with readable pages.
    EXPECT_FALSE(pdfPageTexts(own).isEmpty());
}
#endif
