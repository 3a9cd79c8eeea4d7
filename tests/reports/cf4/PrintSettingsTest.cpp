// Plain paper or the hospital's preprinted forms, and an installation's own scans.
#include "Cf4Fixture.h"

#include "FormFiles.h"
#include "FormPrintSettings.h"
#include "ReadBack.h"
#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace qor::test {
namespace {

using report::test::pdfPageTexts;
using report::test::pdfWords;
using report::test::wordsNamed;

// A key carrying the form's suffix, here .cf4, overrides the plain key; keys for another form are
// ignored; a repeated key takes its last line; values are read regardless of case, but keys only
// in exact lower case with no leading space. With no settings at all, backgrounds print and there
// is no offset.
TEST(FormPrintSettings, EachFormTakesItsOwnSettingBeforeTheGeneralOne)
{
    struct Case {
        const char* config;
        bool backgrounds;
        QPointF offset;
    };
    // Offsets are x,y pairs in millimetres, so "1.5,-2" gives QPointF(1.5, -2).
    const Case cases[] = {
        {"", true, {}},
        {"printbackgrounds: no\n", false, {}},
        {"printbackgrounds: YES\nprintoffset: 1.5,-2\n", true, {1.5, -2}},
        {"printbackgrounds: no\nprintbackgrounds.cf4: yes\n", true, {}},
        {"printbackgrounds.cf3: no\nprintoffset.cf3: 4,4\n", true, {}},
        {"printoffset: 1,1\nprintoffset.cf4: -0.5, 3\n", true, {-0.5, 3}},
        {"printbackgrounds: no\nprintbackgrounds: yes\n", true, {}}, // the last line wins
        {" printbackgrounds: no\nPrintbackgrounds: no\n", true, {}}, // keys as config.txt writes them only
    };
    for (const Case& c : cases) {
        const forms::FormPrintSettings s = forms::formPrintSettings(parseConfig(QLatin1String(c.config)),
                                                                    QStringLiteral("cf4"));
        EXPECT_EQ(s.backgrounds, c.backgrounds) << c.config;
        EXPECT_EQ(s.offsetMm, c.offset) << c.config;
    }
    // An unknown yes/no word, a single number or a non-numeric pair throws ReportError instead of
    // falling back to a default.
    for (const char* bad : {"printbackgrounds: maybe\n", "printoffset: 2\n", "printoffset: a,b\n"})
        EXPECT_THROW(forms::formPrintSettings(parseConfig(QLatin1String(bad)), QStringLiteral("cf4")),
                     report::ReportError)
            << bad;
}

class PreprintedPaper : public Cf4Fixture {};

// Backgrounds off and a .cf4 offset of 2,-1.5: the front page drops its drawn form text, the
// second page keeps its printed heading, and the patient's name sits 2 mm further right with its
// top 1.5 mm smaller than in the plain export.
TEST_P(PreprintedPaper, ValuesMoveByTheOffsetAndOnlyTheFrontPageLosesItsForm)
{
    const qint64 admission = addAdmission();
    addOrder(admission, at(2024, 3, 1, 9), QStringLiteral("ADMIT TO MEDICAL WARD"));
    const QString plain = exportCf4(admission, QStringLiteral("plain.pdf"));
    // The setting applies to the report from here on, so the first export is the plain reference.
    report->setConfig(parseConfig(QStringLiteral("printbackgrounds: no\nprintoffset.cf4: 2,-1.5\n")));
    const QString preprinted = exportCf4(admission, QStringLiteral("preprinted.pdf"));

    const QStringList plainPages = pdfPageTexts(plain), preprintedPages = pdfPageTexts(preprinted);
    ASSERT_EQ(preprintedPages.size(), 2);
    EXPECT_TRUE(plainPages[0].contains(QLatin1String("Chief Complaint")));
    EXPECT_FALSE(preprintedPages[0].contains(QLatin1String("Chief Complaint")));
    EXPECT_TRUE(preprintedPages[1].contains(QLatin1String("IV. COURSE IN THE WARD")));

    const auto a = wordsNamed(pdfWords(plain), QStringLiteral("VILLAFUERTE"));
    const auto b = wordsNamed(pdfWords(preprinted), QStringLiteral("VILLAFUERTE"));
    // Exactly one word of that name in each file, so the two boxes compare like for like.
    ASSERT_EQ(a.size(), 1);
    ASSERT_EQ(b.size(), 1);
    EXPECT_NEAR(b[0].boxMm.left() - a[0].boxMm.left(), 2.0, 0.1);
    EXPECT_NEAR(b[0].boxMm.top() - a[0].boxMm.top(), -1.5, 0.1);
}

TEST_P(PreprintedPaper, AnInstallationsScanReplacesTheDrawnFrontPage)
{
    // A copy of the forms folder with a scan beside the shipped drawing.
    const QString forms = dir.filePath(QStringLiteral("forms"));
    QDir().mkpath(forms + QStringLiteral("/backgrounds"));
    // The shipped template folder is found through templateFile, so the copy starts from the same
    // JSON and front-page drawing.
    const QString shipped = QFileInfo(forms::templateFile(QStringLiteral("frp_CF4"))).absolutePath();
    ASSERT_TRUE(QFile::copy(shipped + QStringLiteral("/frp_CF4.json"), forms + QStringLiteral("/frp_CF4.json")));
    ASSERT_TRUE(QFile::copy(shipped + QStringLiteral("/backgrounds/cf4_front.svg"),
                            forms + QStringLiteral("/backgrounds/cf4_front.svg")));
    QImage scan(850, 1300, QImage::Format_RGB32);
    scan.fill(QColor(230, 230, 230));
    ASSERT_TRUE(scan.save(forms + QStringLiteral("/backgrounds/cf4_front.jpg")));
    // QOR_FORMS_DIR points the template lookup at the copy only while cf4() builds the document;
    // unsetting it right after keeps other tests on the shipped forms.
    qputenv("QOR_FORMS_DIR", forms.toLocal8Bit());
    const report::ReportDocument doc = cf4(addAdmission());
    qunsetenv("QOR_FORMS_DIR");

    // The JPEG beside the SVG wins for the front page; the second page has no background at all
    // here.
    EXPECT_EQ(doc.page(0).background, forms + QStringLiteral("/backgrounds/cf4_front.jpg"));
    EXPECT_TRUE(doc.page(1).background.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Engines, PreprintedPaper, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test
