// Every document besides the CF4 printed from a stored admission and read back from the PDF:
// each form's fixture rows, and the words expected on each page, in a field's box where the
// field lies on the page itself. A form joins by adding its cases to the table.
#include "Cf4Fixture.h"

#include "DocumentPreparation.h"
#include "PageOutput.h"
#include "ReadBack.h"
#include "StoredAdmission.h"

#include <QDir>
#include <QFile>
#include <QImage>

namespace qor::test {
namespace {

using report::test::PdfWord;
using report::test::pdfPageTexts;
using report::test::pdfWords;

QString longText(const QString& word, int times)
{
    QStringList words;
    for (int i = 1; i <= times; ++i)
        words << QStringLiteral("%1%2").arg(word).arg(i);
    return words.join(QLatin1Char(' '));
}

struct Rows {
    const char* table;
    QVariantMap values; // HOSPRECID or HOSPITALRECORDID is added
};

struct Expect {
    int page;           // 0-based
    QString field;      // "db_DS.COURSEINTHEWARD": the words lie in its box; empty: anywhere on the page
    QStringList words;
};

struct DocumentCase {
    const char* name;
    const char* document;
    QVector<Rows> rows;
    int pages;
    QVector<Expect> expected;
    QStringList absent; // words printed nowhere
};

QVector<DocumentCase> documentCases()
{
    const QString ward = longText(QStringLiteral("WARDNOTE"), 120);
    const QString history = longText(QStringLiteral("HISTORYWORD"), 120); // past 1000 characters
    const QString reason = longText(QStringLiteral("REASONWORD"), 40);    // past 255 characters
    return {
        {"discharge summary that fits on page 1", "discharge",
         {{"HIS_PHICDISCHARGESUMMARY", {{"COURSEINTHEWARD", "IMPROVED ON IV ANTIBIOTICS"},
                                        {"BRIEFCLINICALHISTORY", "FEVER FOR TWO DAYS"},
                                        {"PERTINENTLABFINDINGS", "WBC 15000"}}}},
         1,
         {{0, "db_Patient.LASTNAME", {"VILLAFUERTE"}}, {0, "db_Patient.FIRSTNAME", {"LEONORA"}},
          {0, "db_IPD.ATNDGPHYSNAME", {"DR.", "HERMINIO", "QUISUMBING"}},
          {0, "db_Patient.PRINCIPALDIAGNOSIS", {"ACUTE", "PYELONEPHRITIS,", "LEFT"}},
          {0, "db_DS.BRIEFCLINICALHISTORY", {"FEVER", "FOR", "TWO", "DAYS"}},
          {0, "db_DS.PERTINENTLABFINDINGS", {"WBC", "15000"}},
          {0, "", {"IMPROVED", "IV", "ANTIBIOTICS", "Page", "1", "of", "1", "SAN", "ISIDRO"}}},
         {"(see", "CONT.)"}},
        {"discharge summary continued on page 2", "discharge",
         {{"HIS_PHICDISCHARGESUMMARY", {{"COURSEINTHEWARD", ward}}}},
         2,
         {{0, "", {"(see", "page", "2)", "Page", "1", "of", "2"}},
          {1, "", {"COURSE", "(CONT.)", "WARDNOTE1", "WARDNOTE120", "Page", "2", "of", "2", "VILLAFUERTE,"}}},
         {}},
        {"medical abstract with empty sections and a long history", "abstract",
         {{"HIS_PHICMEDABSTRACT", {{"BRIEFHISTORY", history}, {"IMPRESSION", "URINARY TRACT INFECTION"}}}},
         -1,
         {{0, "", {"MEDICAL", "ABSTRACT", "1.", "BRIEF", "HISTORY", "HISTORYWORD1", "ORDER", "RECORDING",
                   "F-HD-07.00", "PHYSICIAN", "SIGNATURE", "SAN", "ISIDRO"}}},
         {}},
        {"clinical record", "pcr",
         {{"HIS_PHICPCR", {{"PASTMEDHISTORY", "HYPERTENSION SINCE 2010"}, {"CHIEFCOMP", "FLANK PAIN"},
                           {"NOI", "FELL FROM A CHAIR"}, {"BP", "120/80"}}},
          {"HIS_PHICMEDABSTRACT", {{"IMPRESSION", "URINARY TRACT INFECTION"}}}},
         2,
         {{0, "", {"CLINICAL", "RECORD", "VILLAFUERTE", "HYPERTENSION", "Hemabemasis", "Setzures",
                   "FELL", "120/80", "FLANK"}},
          {1, "", {"PHYSICAL", "EXAMINATION:", "HEENT:", "Essentialy", "URINARY", "TRACT", "INFECTION", "F-ER-16.00",
                   "130/85"}}},
         {}},
        {"OB history", "ob",
         {{"HIS_PHICOB", {{"LMP", "06/01/2023"}, {"GRAVIDA", "3"}, {"YEAR1", 2019}, {"PLACEOFCONF1", "LYING-IN"},
                          {"YEAR5", 2023}, {"COMPLICATIONS5", "PREECLAMPSIA"}, {"G1", "GEEONE"},
                          {"HISTORYOFPRESENTILLNESS", "LABOR PAINS"}, {"HEENT", "ANICTERIC"}}}},
         1,
         {{0, "ds_OB.YEAR1", {"2019"}}, {0, "ds_OB.PLACEOFCONF1", {"LYING-IN"}}, {0, "ds_OB.YEAR5", {"2023"}},
          {0, "ds_OB.COMPLICATIONS5", {"PREECLAMPSIA"}}, {0, "ds_OB.LMP", {"06/01/2023"}},
          {0, "ds_OB.HISTORYOFPRESENTILLNESS", {"LABOR", "PAINS"}}, {0, "ds_OB.HEENT", {"ANICTERIC"}},
          {0, "db_IPD.PATNAME", {"VILLAFUERTE,"}}},
         {"GEEONE"}},
        {"CF3 with split dates and ticks", "cf3",
         {{"HIS_PHICCF3", {{"IPC", QDateTime(QDate(2021, 7, 3), QTime(0, 0))},
                           {"DOV_2", QDateTime(QDate(2021, 7, 3), QTime(0, 0))},
                           {"DELIVERYDATE", QDateTime(QDate(2021, 12, 24), QTime(0, 0))},
                           {"DELIVERYTIME", QStringLiteral("14:05:00")}, {"MEDRISK_K", "Y"},
                           {"AOG_2", "12"}, {"CLIN_GRAVIDA", "2"}}},
          {"HIS_PHICOB", {{"HISTORYOFPRESENTILLNESS", "LABOR PAINS"}}},
          {"HIS_PHICDISCHARGESUMMARY", {{"COURSEINTHEWARD", "NORMAL DELIVERY"}}}},
         2,
         {{0, "db_IPD.PATNAME", {"VILLAFUERTE,", "LEONORA", "SAMSON"}}, {0, "ds_OB.HISTORYOFPRESENTILLNESS", {"LABOR", "PAINS"}},
          {0, "db_DS.COURSEINTHEWARD", {"NORMAL", "DELIVERY"}},
          {1, "db_CF31.IPCM1", {"0"}}, {1, "db_CF31.IPCM2", {"7"}}, {1, "db_CF31.IPCD2", {"3"}},
          {1, "db_CF31.IPCY3", {"2"}}, {1, "db_CF31.IPCY4", {"1"}},
          {1, "db_CF31.DOV2M", {"07"}}, {1, "db_CF31.DOV2D", {"03"}}, {1, "db_CF31.DOV2Y", {"21"}},
          {1, "db_CF31.DATEDELTIMEPM", {"02:05", "PM"}}, {1, "db_CF3.AOG_2", {"12"}},
          {1, "db_IPD.ATNDGPHYSNAME", {"DR.", "HERMINIO", "QUISUMBING"}}},
         {}},
        {"referral form with two diagnoses and a long reason", "referral-form",
         {{"HIS_REFFERALFORM", {{"RFHCI", "SAN ISIDRO DEMO GENERAL HOSPITAL"}, {"PIPATIENTNAME", "LEONORA VILLAFUERTE"},
                                {"PIREFERRALREASON", reason}, {"RHCIHCI", "REGIONAL MEDICAL CENTER"},
                                {"RFATNDNGPHYSICIAN", "DR. HERMINIO QUISUMBING"}}},
          {"HIS_ICDRECORD", {{"CODE", "A00"}, {"DESCRIPTION", "Cholera"}, {"CANCELLED", "N"}}},
          {"HIS_ICDRECORD", {{"CODE", "B01"}, {"DESCRIPTION", "Varicella"}, {"CANCELLED", "N"}}}},
         1,
         {{0, "db_tb_refForm.HCINAME", {"SAN", "ISIDRO"}}, {0, "db_tb_refForm.ATNDGPHYSICIAN", {"HERMINIO"}},
          {0, "", {"A00", "B01", "Cholera", "Varicella", "REASONWORD1", "REASONWORD40", "REGIONAL", "LEONORA"}}},
         {}},
        {"referral letter", "referral-letter",
         {{"HIS_REFFERALLETTER", {{"REFFEREDTO", "DR. ROSARIO DIMAANO"}, {"PATIENTNAME", "LEONORA VILLAFUERTE"},
                                  {"COURSEINTHEWARD", ward}, {"REFFEREDBY", "DR. HERMINIO QUISUMBING"}}}},
         -1,
         {{0, "", {"REFFERAL", "LETTER", "DIMAANO", "LEONORA", "WARDNOTE1", "SAN", "ISIDRO"}}},
         {}},
    };
}

class DocumentsPdf : public Cf4Fixture {
protected:
    // The words of one page inside a page item's box, or the whole page's words.
    QStringList wordsAt(const QVector<PdfWord>& words, const report::TemplateDef& form, int page,
                        const QString& pageName, const QString& field)
    {
        const report::ItemDef* item = field.isEmpty() ? nullptr : fieldOn(form, pageName, field);
        if (!field.isEmpty()) {
            EXPECT_NE(item, nullptr) << qPrintable(field);
        }
        QStringList out;
        for (const PdfWord& w : words)
            if (w.page == page && (!item || item->rect.adjusted(-0.3, -0.3, 0.3, 0.3).contains(w.boxMm.center())))
                out << w.text;
        return out;
    }

    void addRows(qint64 admission, const QVector<Rows>& rows)
    {
        for (const Rows& r : rows) {
            QVariantMap values = r.values;
            const bool icd = QLatin1String(r.table) == QLatin1String("HIS_ICDRECORD");
            values.insert(icd ? QStringLiteral("HOSPITALRECORDID") : QStringLiteral("HOSPRECID"), admission);
            insert(QLatin1String(r.table), values);
        }
    }

    QString exportDocument(const char* document, qint64 admission)
    {
        EXPECT_TRUE(forms::openStoredAdmission(*dm, admission));
        const int number = Tf_Report::reportNumber(QLatin1String(document));
        const QString path = dir.filePath(QLatin1String(document) + QStringLiteral(".pdf"));
        report::exportPdf(*report->document(number, admission), path);
        // KEEPPDF=folder keeps each PDF for a look at its pages.
        if (!qEnvironmentVariableIsEmpty("KEEPPDF"))
            QFile::copy(path, qEnvironmentVariable("KEEPPDF") + QStringLiteral("/%1_%2.pdf").arg(QLatin1String(document)).arg(admission));
        return path;
    }
};

TEST_P(DocumentsPdf, EveryDocumentPrintsItsFieldsWhereTheyBelong)
{
    for (const DocumentCase& c : documentCases()) {
        SCOPED_TRACE(c.name);
        const qint64 admission = addAdmission();
        addRows(admission, c.rows);
        const QString pdf = exportDocument(c.document, admission);
        const QStringList pages = pdfPageTexts(pdf);
        if (c.pages > 0) {
            EXPECT_EQ(pages.size(), c.pages);
        }
        const QVector<PdfWord> words = pdfWords(pdf);
        const int number = Tf_Report::reportNumber(QLatin1String(c.document));
        const report::Report& form = report->frp(Tf_Report::templateName(number));
        for (const Expect& e : c.expected) {
            ASSERT_LT(e.page, pages.size());
            const report::PlacedPage* placed = nullptr;
            Q_UNUSED(placed);
            const QString pageName = QStringLiteral("page%1").arg(e.page + 1);
            const QStringList found = wordsAt(words, form.definition(), e.page, pageName, e.field);
            for (const QString& w : e.words)
                EXPECT_TRUE(found.contains(w)) << qPrintable(e.field) << " lacks " << qPrintable(w) << " on page "
                                               << e.page + 1 << ": " << qPrintable(found.join(QLatin1Char(' ')));
        }
        for (const QString& w : c.absent)
            EXPECT_FALSE(pages.join(QLatin1Char(' ')).contains(w)) << qPrintable(w);
    }
}

TEST_P(DocumentsPdf, AMedicalAbstractPrintsEverySectionWholeAndStillAdmittedPatients)
{
    const QString history = longText(QStringLiteral("HISTORYWORD"), 120);
    const qint64 admission = addAdmission({{QStringLiteral("DATETIMEDISCHARGED"), QVariant()}});
    addRows(admission, {{"HIS_PHICMEDABSTRACT", {{"BRIEFHISTORY", history}}}});
    const QString all = pdfPageTexts(exportDocument("abstract", admission)).join(QLatin1Char(' '));
    for (const char* title : {"1. BRIEF HISTORY", "2. PHYSICAL ASSESSMENT", "3. IMPRESSION", "4. MEDICATION",
                              "5. PROCEDURES", "6. FINAL DIAGNOSIS", "7. RECOMMENDATION", "STILL ADMITTED",
                              "HISTORYWORD120"})
        EXPECT_TRUE(all.contains(QLatin1String(title))) << title;
    // The image holds the text whole, past the thousand characters it was once cut to.
    EXPECT_EQ(dm->tb_MedAbs.valueAt(0, QStringLiteral("CONTENT")).toString(), history);
}

TEST_P(DocumentsPdf, TheDischargeSummaryResetsItsPagesOnEveryPrint)
{
    const qint64 longOne = addAdmission();
    addRows(longOne, {{"HIS_PHICDISCHARGESUMMARY", {{"COURSEINTHEWARD", longText(QStringLiteral("W"), 120)}}}});
    const qint64 shortOne = addAdmission();
    addRows(shortOne, {{"HIS_PHICDISCHARGESUMMARY", {{"COURSEINTHEWARD", QStringLiteral("STABLE")}}}});
    EXPECT_EQ(pdfPageTexts(exportDocument("discharge", longOne)).size(), 2);
    const QStringList pages = pdfPageTexts(exportDocument("discharge", shortOne));
    ASSERT_EQ(pages.size(), 1);
    EXPECT_TRUE(pages[0].contains(QLatin1String("Page 1 of 1")));
    EXPECT_TRUE(pages[0].contains(QLatin1String("STABLE")));
}

TEST_P(DocumentsPdf, TheCourseGoesToPage2FromItsFifthLine)
{
    const report::Report& frp_DS = report->frp(QStringLiteral("frp_DS"));
    const QString four = QStringLiteral("ONE\nTWO\nTHREE\nFOUR");
    EXPECT_EQ(forms::courseLinesOnPage1(frp_DS, four), 4);
    EXPECT_EQ(forms::courseLinesOnPage1(frp_DS, four + QStringLiteral("\nFIVE")), 5);
    report::Report& form = report->frp(QStringLiteral("frp_DS"));
    forms::dischargeContinuation(form, four, QDate(2024, 3, 5));
    EXPECT_FALSE(form.isPageVisible(QStringLiteral("page2")));
    EXPECT_EQ(form.text(QStringLiteral("MEMO24")), QStringLiteral("Page 1 of 1"));
    forms::dischargeContinuation(form, four + QStringLiteral("\nFIVE"), QDate(2024, 3, 5));
    EXPECT_TRUE(form.isPageVisible(QStringLiteral("page2")));
    EXPECT_EQ(form.text(QStringLiteral("MEMO16")), QStringLiteral("(see page 2)"));
    EXPECT_EQ(form.text(QStringLiteral("MEMO24")), QStringLiteral("Page 1 of 2"));
}

TEST_P(DocumentsPdf, TheLetterheadCarriesTheInstallationsLogoWhenThereIsOne)
{
    // A forms folder of the installation: the shipped templates and drawings, plus its logo.
    const QDir forms(dir.filePath(QStringLiteral("forms")));
    ASSERT_TRUE(QDir().mkpath(forms.filePath(QStringLiteral("backgrounds"))));
    const QDir shipped(QStringLiteral(QOR_FORMS_SOURCE_DIR));
    for (const QString& name : shipped.entryList({QStringLiteral("*.json")}, QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(name), forms.filePath(name)));
    for (const QString& name : QDir(shipped.filePath(QStringLiteral("backgrounds"))).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(shipped.filePath(QStringLiteral("backgrounds/") + name),
                                forms.filePath(QStringLiteral("backgrounds/") + name)));
    const qint64 admission = addAdmission();
    QRectF logo;
    for (const report::ItemDef& item : report->frp(QStringLiteral("frp_MedAbs")).definition().pages[0].items)
        if (item.kind == report::ItemKind::Image)
            logo = item.rect;
    ASSERT_FALSE(logo.isEmpty());
    auto inkOfLogo = [&] {
        EXPECT_TRUE(forms::openStoredAdmission(*dm, admission));
        const report::ReportDocument doc = *report->document(3, admission);
        return report::test::inkIn(report::renderPageImage(doc, 0, 100), logo, 100);
    };
    qputenv("QOR_FORMS_DIR", forms.absolutePath().toLocal8Bit());
    const int without = inkOfLogo();
    QImage picture(200, 200, QImage::Format_RGB32);
    picture.fill(Qt::darkBlue);
    ASSERT_TRUE(picture.save(forms.filePath(QStringLiteral("backgrounds/logo.png"))));
    report = std::make_unique<Tf_Report>(*dm); // templates and pictures are read once per run
    f_Report = report.get();
    report->db_1.open(testDb->settings());
    report->setConfig(Config{});
    const int with = inkOfLogo();
    qunsetenv("QOR_FORMS_DIR");
    EXPECT_EQ(without, 0);
    EXPECT_GT(with, 1000);
}

INSTANTIATE_TEST_SUITE_P(Engines, DocumentsPdf, ::testing::ValuesIn(availableEngines()),
                         [](const auto& info) { return engineLabel(info.param); });

} // namespace
} // namespace qor::test
