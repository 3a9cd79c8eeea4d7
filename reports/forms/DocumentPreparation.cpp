/*
 * Fills what the printed forms read and the editor's datasets do not hold: a one-row print image
 * for the CF3 and for the referral form, seven section rows for the medical abstract, the referral
 * letter's query, and the page settings of the discharge summary. Each image function closes and
 * reopens its MemTable before writing, so rows from an earlier print never remain. Dates go into
 * digit boxes through dateDigits. Times print as "hh:mm AP" in the English locale, so AM/PM does
 * not follow the system language. dischargeContinuation resets both pages first, then measures the
 * course with courseLinesOnPage1 and moves it to page 2 when it exceeds kCourseLinesOnPage1.
 */
#include "DocumentPreparation.h"

#include "FontMap.h"
#include "Report.h"
#include "WrappedText.h"
#include "dm1/Tdm_1.h"

#include <QLocale>

namespace qor::forms {

namespace {

// The mark written into a box that should appear ticked; unticked boxes get an empty string.
const QString kP = QStringLiteral("P");

// A flag counts as set only when its text compares case-sensitively equal to "Y"; any other text,
// including an empty one, reads as unset.
bool isSet(const Dataset& row, const QString& flag)
{
    return row.text(flag) == QLatin1String("Y");
}

// Writes a date as eight one-character fields named prefix plus M1…Y4. For example, prefix "LMP"
// and 03/07/2024 give LMPM1 "0", LMPM2 "3", LMPD1 "0", LMPD2 "7" and LMPY1 to LMPY4 "2", "0", "2",
// "4". A null or invalid value writes nothing and leaves those fields empty.
void setDigits(MemTable& image, const QString& prefix, const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return;
    static const char* const kParts[] = {"M1", "M2", "D1", "D2", "Y1", "Y2", "Y3", "Y4"};
    // dateDigits returns either eight entries or none, so i always stays inside kParts.
    const QStringList digits = dateDigits(value.toDate());
    for (int i = 0; i < digits.size(); ++i)
        image.setValue(prefix + QLatin1String(kParts[i]), digits[i]);
}

// A null value gives an invalid QDate, which every caller treats as "no date".
QDate dateOf(const QVariant& value)
{
    return value.isNull() ? QDate() : value.toDate();
}

// Dates and times of the referral form as this program prints them everywhere.
QString dateText(const QVariant& value)
{
    const QDate d = dateOf(value);
    return d.isValid() ? d.toString(QStringLiteral("MM/dd/yyyy")) : QString();
}

// Takes the time part of a QDateTime, or converts any other value with toTime. With AP the hours
// use a 12-hour clock, so 14:05 prints as "02:05 PM".
QString timeText(const QVariant& value)
{
    if (value.isNull() || !value.isValid())
        return {};
    const QTime t = value.typeId() == QMetaType::QDateTime ? value.toDateTime().time() : value.toTime();
    return t.isValid() ? QLocale(QLocale::English).toString(t, QStringLiteral("hh:mm AP")) : QString();
}

} // namespace

// Picks positions 0, 1, 3, 4 and 6 to 9 of "MM/dd/yyyy", skipping the slashes at 2 and 5. For
// example, 11/25/2023 gives 1,1,2,5,2,0,2,3.
QStringList dateDigits(const QDate& date)
{
    if (!date.isValid())
        return {};
    const QString text = date.toString(QStringLiteral("MM/dd/yyyy"));
    QStringList out;
    for (const int at : {0, 1, 3, 4, 6, 7, 8, 9})
        out << text.mid(at, 1);
    return out;
}

void cf3(Tdm_1& dm)
{
    // Whatever hospital row the last print left current, the form carries this hospital's.
    retarget(dm.brw_HCI, conditions::companyRow());
    const Dataset& row = dm.qry_CF3;
    MemTable& image = dm.tb_CF3;
    // Closing and reopening empties the image, so the single row appended next is the only one.
    image.close();
    image.open();
    image.append();
    // OB_A to OB_I are copied under the same names from the CF3 row.
    for (char c = 'A'; c <= 'I'; ++c) {
        const QString flag = QStringLiteral("OB_") + QLatin1Char(c);
        image.setValue(flag, isSet(row, flag) ? kP : QString());
    }
    // MED_A to MED_K come from the row's MEDRISK_A to MEDRISK_K flags.
    for (char c = 'A'; c <= 'K'; ++c)
        image.setValue(QStringLiteral("MED_") + QLatin1Char(c),
                       isSet(row, QStringLiteral("MEDRISK_") + QLatin1Char(c)) ? kP : QString());
    setDigits(image, QStringLiteral("IPC"), row.value(QStringLiteral("IPC")));
    setDigits(image, QStringLiteral("LMP"), row.value(QStringLiteral("CLIN_C_LMP")));
    setDigits(image, QStringLiteral("EDOD"), row.value(QStringLiteral("EXPDATEOFDEL")));
    // The delivery time is only written when there is a delivery date.
    const QVariant delivered = row.value(QStringLiteral("DELIVERYDATE"));
    if (!delivered.isNull() && delivered.isValid()) {
        setDigits(image, QStringLiteral("DATEDEL"), delivered);
        const QVariant at = row.value(QStringLiteral("DELIVERYTIME"));
        const QTime time = at.isNull() ? QTime()
                           : at.typeId() == QMetaType::QDateTime ? at.toDateTime().time() : at.toTime();
        // Only one of the two time fields gets a value. For example, 13:30 goes to DATEDELTIMEPM
        // as "01:30 PM", and 09:15 goes to DATEDELTIMEAM.
        if (time.isValid())
            image.setValue(time.hour() < 12 ? QStringLiteral("DATEDELTIMEAM") : QStringLiteral("DATEDELTIMEPM"),
                           QLocale(QLocale::English).toString(time, QStringLiteral("hh:mm AP")));
    }
    setDigits(image, QStringLiteral("SCHED"), row.value(QStringLiteral("FOLLOWUPCONS")));
    // Visits 2 to 12 each fill three boxes with a two-digit month, day and year. A visit with no
    // date leaves its boxes empty.
    for (int visit = 2; visit <= 12; ++visit) {
        const QDate d = dateOf(row.value(QStringLiteral("DOV_%1").arg(visit)));
        if (!d.isValid())
            continue;
        image.setValue(QStringLiteral("DOV%1M").arg(visit), d.toString(QStringLiteral("MM")));
        image.setValue(QStringLiteral("DOV%1D").arg(visit), d.toString(QStringLiteral("dd")));
        image.setValue(QStringLiteral("DOV%1Y").arg(visit), d.toString(QStringLiteral("yy")));
    }
    if (isSet(row, QStringLiteral("CLIN_A")))
        image.setValue(QStringLiteral("VITAL_A"), kP);
    if (isSet(row, QStringLiteral("CLIN_B")))
        image.setValue(QStringLiteral("VITAL_B"), kP);
    // Exactly one of ORIENT_YES and ORIENT_NO is ticked on every print. An unset or missing flag
    // ticks ORIENT_NO.
    image.setValue(isSet(row, QStringLiteral("DEVORIENTATION")) ? QStringLiteral("ORIENT_YES")
                                                               : QStringLiteral("ORIENT_NO"),
                   kP);
    // Each pair is an image field followed by the row's flag column that ticks it.
    static const std::pair<const char*, const char*> kCare[] = {
        {"PERINEAL", "PERINEALWOUNDCARE_DONE"}, {"SIGNS", "SIGNSOFPOSTPARTUM_DONE"},
        {"BREASTFEED", "BREASTFEEDING_DONE"},  {"FAMPLANNING", "FAMPLANNING_DONE"},
        {"PROVIDED", "PROVFAMPLANNING_DONE"},  {"REFERRED", "REFERREDTOPHYSICIAN_DONE"},
        {"SCHEDULE", "SCHEDOFFOLLOWUP_DONE"}};
    for (const auto& [field, flag] : kCare)
        if (isSet(row, QLatin1String(flag)))
            image.setValue(QLatin1String(field), kP);
    image.post();
}

// The section texts are read before the image is reset. When qry_MedAbs is closed or empty, all
// seven rows are still written, with their headings and empty content.
void MedAbs(Tdm_1& dm)
{
    static const std::pair<const char*, const char*> kSections[] = {
        {"BRIEFHISTORY", "BRIEF HISTORY"},   {"PHYSICALASSESSMENT", "PHYSICAL ASSESSMENT"},
        {"IMPRESSION", "IMPRESSION"},        {"MEDICATION", "MEDICATION"},
        {"PATPROCEDURE", "PROCEDURES"},      {"FINALDIAGNOSIS", "FINAL DIAGNOSIS"},
        {"RECOMMENDATION", "RECOMMENDATION"}};
    const Dataset& abstract = dm.qry_MedAbs;
    QStringList texts;
    for (const auto& [column, heading] : kSections)
        texts << (abstract.isOpen() && !abstract.isEmpty() ? abstract.text(QLatin1String(column)) : QString());
    MemTable& image = dm.tb_MedAbs;
    image.close();
    image.open();
    int number = 0;
    for (const auto& [column, heading] : kSections) {
        // TITLE numbers the sections in table order, from "1. BRIEF HISTORY" to "7.
        // RECOMMENDATION". number also indexes texts, which was filled in the same order.
        image.appendRow({{QStringLiteral("TITLE"), QStringLiteral("%1. %2").arg(number + 1).arg(QLatin1String(heading))},
                         {QStringLiteral("CONTENT"), texts[number]}});
        ++number;
    }
    // Leaves the image's cursor on section 1.
    image.first();
}

void refForm(Tdm_1& dm, MemTable& tb_refForm)
{
    const Dataset& form = dm.qry_refForm;
    const bool hasRow = form.isOpen() && !form.isEmpty();
    // With no referral row, both helpers return empty values, so the form prints blank fields
    // instead of reading a missing record.
    auto text = [&](const char* column) { return hasRow ? form.text(QLatin1String(column)) : QString(); };
    auto raw = [&](const char* column) { return hasRow ? form.value(QLatin1String(column)) : QVariant(); };
    tb_refForm.close();
    tb_refForm.open();
    tb_refForm.append();
    tb_refForm.setValue(QStringLiteral("DATEOFREFFERAL"), dateText(raw("RFDATE")));
    tb_refForm.setValue(QStringLiteral("TIMEOFREFFERAL"), timeText(raw("RFTIME")));
    tb_refForm.setValue(QStringLiteral("HCINAME"), text("RFHCI"));
    tb_refForm.setValue(QStringLiteral("ACCREDITATIONNO"), text("RFHCIPHICNO"));
    tb_refForm.setValue(QStringLiteral("ADDRESSOFHCI"), text("RFHCIADDRESS"));
    tb_refForm.setValue(QStringLiteral("PATIENTNAME"), text("PIPATIENTNAME"));
    tb_refForm.setValue(QStringLiteral("DOB"), dateText(raw("PIDOB")));
    const QVariant age = raw("PIAGE");
    // A null or invalid age prints blank rather than as a converted zero.
    tb_refForm.setValue(QStringLiteral("AGE"), age.isNull() || !age.isValid() ? QString() : age.toString());

    // Line k of the codes belongs to line k of the descriptions; both begin with a line break.
    QString descriptions, codes;
    Dataset& diagnoses = dm.qry_icdrecord;
    if (diagnoses.isOpen() && !diagnoses.isEmpty()) {
        diagnoses.first();
        // Rows are read by index with valueAt. For example, two diagnoses with codes X1 and X2
        // give codes "\r\n X1\r\n X2", and descriptions line up the same way.
        for (int row = 0; row < diagnoses.recordCount(); ++row) {
            descriptions += QStringLiteral("\r\n ") + diagnoses.valueAt(row, QStringLiteral("DESCRIPTION")).toString().trimmed();
            codes += QStringLiteral("\r\n ") + diagnoses.valueAt(row, QStringLiteral("CODE")).toString().trimmed();
        }
        diagnoses.last();
    }
    tb_refForm.setValue(QStringLiteral("DIAGNOSIS"), descriptions);
    tb_refForm.setValue(QStringLiteral("ICD10CODE"), codes);

    tb_refForm.setValue(QStringLiteral("REASONFORREFFERAL"), text("PIREFERRALREASON"));
    tb_refForm.setValue(QStringLiteral("DATEOFRECEIPT"), dateText(raw("RHCIRECEIPTDATE")));
    tb_refForm.setValue(QStringLiteral("TIMEOFRECEIPT"), timeText(raw("RHCIRECEIPTTIME")));
    tb_refForm.setValue(QStringLiteral("RHCIHCI"), text("RHCIHCI"));
    tb_refForm.setValue(QStringLiteral("RHCIACCREDITATION"), text("RHCIHCIPHICNO"));
    tb_refForm.setValue(QStringLiteral("RHCIADDRESSOFHCI"), text("RHCCIADDRESS"));
    tb_refForm.setValue(QStringLiteral("RHCIRECEIVINGPHYSICIAN"), text("RHCIRECIEVINGPHYSCIAN"));
    tb_refForm.setValue(QStringLiteral("RHCINURSEONDUTY"), text("RHCINURSE"));
    tb_refForm.setValue(QStringLiteral("ATNDGPHYSICIAN"), text("RFATNDNGPHYSICIAN"));
    tb_refForm.post();
}

// The container's letter query is re-conditioned to the rows whose HOSPRECID equals the admission
// id.
void refLetter(Query& brw_refLetter, qint64 admissionId)
{
    retarget(brw_refLetter, conditions::byAdmission(QStringLiteral("HOSPRECID"), admissionId));
}

// A course that is empty or only blank is 0 lines without any layout. Otherwise the first MEMO16
// item found in page order is used.
int courseLinesOnPage1(const report::Report& frp_DS, const QString& course)
{
    if (course.trimmed().isEmpty())
        return 0;
    for (const report::PageDef& page : frp_DS.definition().pages)
        for (const report::ItemDef& item : page.items)
            if (item.box == QLatin1String("MEMO16")) {
                // The inner width is the box width minus the padding on both sides. For example, a
                // width of 100 with padding 2 gives 96. The 0.1 floor keeps a zero or negative
                // width out of the wrap.
                const double width = qMax(0.1, item.rect.width() - 2 * item.padding);
                return report::WrappedText(course, report::layoutFont(item.font), width, item.wrap).lineCount();
            }
    // A template without a MEMO16 box measures 0 lines, so the course stays on page 1.
    return 0;
}

// Every page and text is set on each call because Tf_Report::frp keeps one Report per template for
// the whole run. Without this reset, a previous print's page 2 or "(see page 2)" would carry over.
void dischargeContinuation(report::Report& frp_DS, const QString& course, const QDate& printed)
{
    frp_DS.setPageVisible(QStringLiteral("page1"), true);
    frp_DS.setPageVisible(QStringLiteral("page2"), false);
    frp_DS.setText(QStringLiteral("MEMO16"), course);
    frp_DS.setText(QStringLiteral("MEMO24"), QStringLiteral("Page 1 of 1"));
    frp_DS.setText(QStringLiteral("PRINTDATE"), printed.toString(QStringLiteral("MM/dd/yyyy")));
    // The course string itself is measured, not the box's text. Four lines stay on page 1. Five
    // lines put "(see page 2)" on page 1 and show page 2.
    if (courseLinesOnPage1(frp_DS, course) > kCourseLinesOnPage1) {
        frp_DS.setText(QStringLiteral("MEMO16"), QStringLiteral("(see page 2)"));
        frp_DS.setText(QStringLiteral("MEMO24"), QStringLiteral("Page 1 of 2"));
        frp_DS.setPageVisible(QStringLiteral("page2"), true);
    }
}

} // namespace qor::forms
