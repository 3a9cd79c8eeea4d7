/*
 * Builds the "Refferal Form" tab: referral and receipt date/time pairs and the receiving
 * institution's fields in a left grid, with the diagnosis panel and the referral reason on the
 * right. load opens the admission's rows by HOSPRECID and records them as unchanged. arrive fills
 * the row in edit from the admission, the company list, the QOR physician and the server time
 * without counting that fill as user edits. opened retargets the company list, fills the gender
 * choices and points the diagnosis panel at the admission. save rewraps database errors in a
 * message that names the form.
 */
#include "Pages.h"

#include "DbError.h"
#include "DiagnosisPanel.h"
#include "MessageService.h"
#include "NullableDateEdit.h"
#include "PageBuilder.h"
#include "dm1/ReferralFill.h"
#include "dm1/Tdm_1.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

using namespace qor;

namespace {

// The name the editor's QOR selector shows: the physician who takes the patient over.
QString qorPhysician(Tdm_1& dm)
{
    // Looks up the CF4's QORID in the ID column of brw_QOR and returns that row's NAME, trimmed.
    // It returns an empty string when either dataset is closed, the CF4 has no row, or no doctor
    // matches (findRow below 0).
    const Dataset& doctors = dm.brw_QOR;
    const Dataset& summary = dm.qry_RFA;
    if (!doctors.isOpen() || !summary.isOpen() || summary.isEmpty())
        return QString();
    const int row = doctors.findRow(QStringLiteral("ID"), summary.value(QStringLiteral("QORID")));
    return row < 0 ? QString() : doctors.valueAt(row, QStringLiteral("NAME")).toString().trimmed();
}

} // namespace

ReferralFormPage::ReferralFormPage(QObject* parent) : DocumentPage(Document::ReferralForm, parent)
{
    auto* page = addTab(new QWidget, QStringLiteral("Refferal Form"));
    // There is no prefix, so object names are the bare column names.
    PageBuilder b(page, dataset());

    // Created in the order the keyboard walks them.
    RFDATE = b.date("RFDATE", QStringLiteral("Date and Time of Reffered"));
    RFTIME = b.time("RFTIME", QStringLiteral("Date and Time of Reffered, time"));
    RHCIRECEIPTDATE = b.date("RHCIRECEIPTDATE", QStringLiteral("Date and Time of Receipt"));
    RHCIRECEIPTTIME = b.time("RHCIRECEIPTTIME", QStringLiteral("Date and Time of Receipt, time"));
    RHCIHCIPHICNO = b.line("RHCIHCIPHICNO", QStringLiteral("PhilHealth Accreditation No of HCI"));
    RHCIHCI = b.memo("RHCIHCI", QStringLiteral("Name of Health Care Institution"), false, 2);
    RHCCIADDRESS = b.memo("RHCCIADDRESS", QStringLiteral("Address of HCI"), false, 3);
    RHCIRECIEVINGPHYSCIAN = b.line("RHCIRECIEVINGPHYSCIAN", QStringLiteral("Name of Receiving Physician"));
    RHCINURSE = b.line("RHCINURSE", QStringLiteral("Name of Nurse on Duty"));
    // The diagnosis panel is created between the nurse field and the reason memo, so it takes that
    // place in the keyboard order.
    pnlDiagnosis = new DiagnosisPanel(page);
    PIREFERRALREASON = b.memo("PIREFERRALREASON", QStringLiteral("Reason for referral / transfer"), false, 4);

    auto* outer = new QVBoxLayout(page);
    outer->addWidget(PageBuilder::heading(QStringLiteral("REFFERAL HEALTH CARE INSTITUTION"), page));
    auto* columns = new QHBoxLayout;
    columns->setSpacing(16);
    outer->addLayout(columns, 1);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    int row = 0;
    // pair and single share row by reference. Each places a bold caption in column 0 and its
    // control or controls in column 1, then moves to the next row.
    const auto pair = [&](const QString& caption, QWidget* date, QWidget* time) {
        grid->addWidget(PageBuilder::caption(caption, date, true), row, 0);
        auto* when = new QHBoxLayout;
        date->setMinimumWidth(130);
        time->setMinimumWidth(100);
        when->addWidget(date);
        when->addWidget(time);
        when->addStretch(1);
        grid->addLayout(when, row++, 1);
    };
    // Top alignment keeps the caption level with the first line of a tall memo.
    const auto single = [&](const QString& caption, QWidget* editor) {
        grid->addWidget(PageBuilder::caption(caption, editor, true), row, 0, Qt::AlignTop);
        grid->addWidget(editor, row++, 1);
    };
    // Caps the memos at 3 and 4 lines plus 12 pixels. With a line spacing of 16 that is 60 and 76,
    // above the minimums of 42 and 58 that memo() set from 2 and 3 lines.
    for (auto [memo, lines] : {std::pair{RHCIHCI, 3}, std::pair{RHCCIADDRESS, 4}})
        memo->setMaximumHeight(memo->fontMetrics().lineSpacing() * lines + 12);
    pair(QStringLiteral("Date and Time of Reffered "), RFDATE, RFTIME);
    pair(QStringLiteral("Date and Time of Receipt"), RHCIRECEIPTDATE, RHCIRECEIPTTIME);
    single(QStringLiteral("PhilHealth Accreditation No of HCI"), RHCIHCIPHICNO);
    single(QStringLiteral("Name of Health Care Institution"), RHCIHCI);
    single(QStringLiteral("Address of HCI"), RHCCIADDRESS);
    single(QStringLiteral("Name of Receiving Physician"), RHCIRECIEVINGPHYSCIAN);
    single(QStringLiteral("Name of Nurse on Duty"), RHCINURSE);
    // Two pairs and five singles fill rows 0 to 6; stretching row 7 keeps them packed at the top.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
    columns->addLayout(grid, 1);

    auto* right = new QVBoxLayout;
    // The diagnosis panel gets three quarters of the right column's height and the reason memo the
    // rest.
    right->addWidget(pnlDiagnosis, 3);
    right->addWidget(PageBuilder::caption(QStringLiteral("Reason for referral / transfer"), PIREFERRALREASON, true));
    right->addWidget(PIREFERRALREASON, 1);
    columns->addLayout(right, 1);
}

// newSummary is ignored, because every load reads the admission's stored rows.
void ReferralFormPage::load(qint64 admissionId, bool)
{
    setAdmissionId(admissionId);
    // The admission's rows with the first in edit: the state a save leaves too, in one read.
    openForAdmission(dataset(), QStringLiteral("HOSPRECID"), admissionId);
    // Records the freshly opened rows as the unchanged state that later changes are compared with.
    remember();
}

void ReferralFormPage::arrive()
{
    Tdm_1& dm = *dm_1;
    Query& form = dataset();
    // With no open dataset there is no row to fill.
    if (!form.isOpen())
        return;
    // The row is put in edit before the fill so the fill can write to it.
    if (!form.isEditing())
        form.edit();
    // What the opening fills in is not an edit of the user's: it asks no question on closing.
    const bool clean = !hasUnsavedChanges();
    // clean is read before the fill: if the user already had unsaved edits, the baseline is not
    // reset and those edits still count.
    documents::CopyResult result;
    documents::fillReferralForm(form, admissionId(), dm.brw_IpdAdmission, dm.brw_syscompanylist, qorPhysician(dm),
                                dm.serverNow(), result);
    if (clean)
        remember();
    // Any fields cut to fit their columns are reported together in one message.
    if (!result.shortened.isEmpty())
        messages().information(documents::shortenedNotice(result.shortened));
}

DocumentPage* makeReferralFormPage(QObject* parent) { return new ReferralFormPage(parent); }

void ReferralFormPage::opened()
{
    // The company list is moved to the hospital's own row, which the form's institution fields are
    // filled from.
    retarget(dm_1->brw_syscompanylist, conditions::companyRow());
    documents::fillGenderChoices(dm_1->tb_gender);
    pnlDiagnosis->setAdmission(admissionId());
    pnlDiagnosis->GETICDRECORD();
}

void ReferralFormPage::save()
{
    try {
        // Only DbError is rewrapped, with the form named in the message; other exceptions pass
        // through unchanged.
        DocumentPage::save();
    } catch (const DbError& e) {
        // The row keeps what was typed, for the next save.
        throw DbError(QStringLiteral("The referral form was not saved.\n\n%1").arg(e.message()));
    }
}
