/*
 * Builds the "Refferal Letter" tab: the addressee and date at the top, nine clinical memos in a
 * three-column grid and the referring name at the bottom. load and arrive work as on the referral
 * form, with arrive filling the patient's part without counting it as user edits. askAndCopy asks
 * the question and passes the answer to SaveToREFLETTER, which commits pending edits and then
 * calls copyFromSummary. copyFromSummary composes the clinical texts from the CF4, the admission,
 * the live doctor's orders and the drug table.
 */
#include "Pages.h"

#include "Binding.h"
#include "DbError.h"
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
#include <QPushButton>
#include <QVBoxLayout>

using namespace qor;

ReferralLetterPage::ReferralLetterPage(QObject* parent) : DocumentPage(Document::ReferralLetter, parent)
{
    auto* page = addTab(new QWidget, QStringLiteral("Refferal Letter"));
    // The letter shares column names with the CF4 and the other documents.
    PageBuilder b(page, dataset(), QStringLiteral("rl_"));
    // Letter memos are not upper-cased and always show a vertical scroll bar; they default to
    // three lines.
    const auto memo = [&b](const char* column, const char* caption, int lines = 3) {
        QPlainTextEdit* e = b.memo(column, QLatin1String(caption), false, lines);
        e->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return e;
    };

    // Created in the order the keyboard walks them: the button under the heading, the
    // addressee, then the clinical parts row by row.
    cxButton20 = PageBuilder::copyButton("cxButton20", page);
    setCopyButton(cxButton20, QStringLiteral("Copy into from CF4?"));
    REFFEREDTO = memo("REFFEREDTO", "Reffered To", 2);
    REFFEREDADDRESS = memo("REFFEREDADDRESS", "Address", 2);
    REFFEREDDATE = b.date("REFFEREDDATE", QStringLiteral("Reffered Date"));
    PHYSICALEXAMINATION = memo("PHYSICALEXAMINATION", "Physical Examination");
    HISTORYOFPRESENTILLNESS = memo("HISTORYOFPRESENTILLNESS", "History of Present Illness");
    COURSEINTHEWARD = memo("COURSEINTHEWARD", "Course in the ward");
    MEDICATIONGIVEN = memo("MEDICATIONGIVEN", "Medicines Given");
    LABORATORYEXAMINATION = memo("LABORATORYEXAMINATION", "Laboratory Physical Examination");
    FINALDIAGNOSIS = memo("FINALDIAGNOSIS", "Final Diagnosis");
    LATESTPHYSICALEXAMINATION = memo("LATESTPHYSICALEXAMINATION", "Latest Physical Examination");
    PLANS = memo("PLANS", "Plans");
    REASONFORREFFERAL = memo("REASONFORREFFERAL", "Reason for Refferal");
    REFFEREDBY = b.line("REFFEREDBY", QStringLiteral("Reffered By"));

    auto* outer = new QVBoxLayout(page);
    outer->addWidget(PageBuilder::heading(QStringLiteral("REFFERAL LETTER"), page));
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(cxButton20);
    copyRow->addStretch(1);
    outer->addLayout(copyRow);

    auto* top = new QGridLayout;
    top->setHorizontalSpacing(12);
    top->addWidget(PageBuilder::caption(QStringLiteral("Reffered To"), REFFEREDTO, true), 0, 0);
    top->addWidget(PageBuilder::caption(QStringLiteral("Address"), REFFEREDADDRESS, true), 0, 1);
    top->addWidget(PageBuilder::caption(QStringLiteral("Reffered Date"), REFFEREDDATE, true), 0, 2);
    // The addressee takes a few lines; the room below goes to the clinical parts.
    for (QPlainTextEdit* e : {REFFEREDTO, REFFEREDADDRESS})
        e->setMaximumHeight(e->fontMetrics().lineSpacing() * 3 + 12);
    // Row 0 of the top grid holds the three captions and row 1 the controls beneath them.
    top->addWidget(REFFEREDTO, 1, 0);
    top->addWidget(REFFEREDADDRESS, 1, 1);
    // The date is kept at least 130 pixels wide and top-aligned beside the taller memos.
    REFFEREDDATE->setMinimumWidth(130);
    top->addWidget(REFFEREDDATE, 1, 2, Qt::AlignTop);
    // The two addressee memos share the width equally, each taking three times the date column's
    // share.
    top->setColumnStretch(0, 3);
    top->setColumnStretch(1, 3);
    top->setColumnStretch(2, 1);
    outer->addLayout(top);

    const std::pair<const char*, QPlainTextEdit*> parts[] = {
        {"Physical Examination", PHYSICALEXAMINATION},
        {"History of Present Illness", HISTORYOFPRESENTILLNESS},
        {"Course in the ward", COURSEINTHEWARD},
        {"Medicines Given", MEDICATIONGIVEN},
        {"Laboratory Physical Examination", LABORATORYEXAMINATION},
        {"Final Diagnosis", FINALDIAGNOSIS},
        {"Latest Physical Examination", LATESTPHYSICALEXAMINATION},
        {"Plans", PLANS},
        {"Reason for Refferal", REASONFORREFFERAL},
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    // The small vertical spacing keeps each caption close to the memo below it.
    grid->setVerticalSpacing(2);
    int i = 0;
    for (const auto& [caption, editor] : parts) {
        // Part i goes to column i%3, caption in row (i/3)*2 and memo in the row after it.
        // "Laboratory Physical Examination" (i 4) lands in column 1, rows 2 and 3, so the nine
        // parts fill rows 0 to 5.
        const int row = (i / 3) * 2, col = i % 3;
        grid->addWidget(PageBuilder::caption(QLatin1String(caption), editor, true), row, col);
        grid->addWidget(editor, row + 1, col);
        grid->setRowStretch(row + 1, 1);
        ++i;
    }
    outer->addLayout(grid, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(PageBuilder::caption(QStringLiteral("Reffered By"), REFFEREDBY, true));
    // The edit and the trailing stretch share the spare width equally, so the field fills about
    // half the row.
    bottom->addWidget(REFFEREDBY, 1);
    bottom->addStretch(1);
    outer->addLayout(bottom);
}

// As on the referral form, newSummary is ignored and the opened rows become the unchanged state.
void ReferralLetterPage::load(qint64 admissionId, bool)
{
    setAdmissionId(admissionId);
    // The admission's rows with the first in edit: the state a save leaves too, in one read.
    openForAdmission(dataset(), QStringLiteral("HOSPRECID"), admissionId);
    remember();
}

void ReferralLetterPage::arrive()
{
    Tdm_1& dm = *dm_1;
    Query& letter = dataset();
    if (!letter.isOpen())
        return;
    // Edit mode is entered before the fill, and clean is read before it, for the same reasons as
    // on the referral form.
    if (!letter.isEditing())
        letter.edit();
    // What the opening fills in is not an edit of the user's: it asks no question on closing.
    const bool clean = !hasUnsavedChanges();
    documents::CopyResult result;
    documents::fillReferralLetter(letter, admissionId(), dm.brw_IpdAdmission, dm.brw_syscompanylist, dm.serverNow(),
                                  result);
    if (clean)
        remember();
    if (!result.shortened.isEmpty())
        messages().information(documents::shortenedNotice(result.shortened));
}

// No makes confirm return false, and SaveToREFLETTER then returns without touching anything.
void ReferralLetterPage::askAndCopy() { SaveToREFLETTER(messages().confirm(question())); }

void ReferralLetterPage::SaveToREFLETTER(bool confirmed)
{
    Query& letter = dataset();
    if (!confirmed || !letter.isOpen())
        return;
    // Text still being typed in any tab's controls is committed to the row first, so the copy
    // works on current values.
    for (QWidget* tab : tabs())
        commitPendingEdits(tab);
    if (!letter.isEditing())
        letter.edit();
    documents::CopyResult result;
    // The copy always replaces; copyFromSummary ignores the flag in any case.
    copyFromSummary(true, result);
    if (!result.shortened.isEmpty())
        messages().information(documents::shortenedNotice(result.shortened));
}

void ReferralLetterPage::copyFromSummary(bool, documents::CopyResult& result)
{
    Tdm_1& dm = *dm_1;
    // The doctor's-orders dataset is narrowed to this admission's live orders before the medicines
    // are composed from it.
    retarget(dm.brw_docorders, conditions::liveDocOrders(admissionId()));
    // The CF4 as the editor holds it, typed edits included; a summary never stored has no
    // examination to give.
    const Query& summary = dm.qry_RFA;
    // stored means the CF4 is open, has a row and is not a new insert. The history text is passed
    // whenever the CF4 is open, but the CF4 itself, as the examination source, is passed only when
    // stored; otherwise nullptr.
    const bool stored = summary.isOpen() && !summary.isEmpty() && summary.state() != Dataset::State::Insert;
    documents::copyLetterFromSummary(dataset(), summary.isOpen() ? summary.text(QStringLiteral("HISTORYOFPRESENTILLNESS")) : QString(),
                                     dm.brw_IpdAdmission, dm.brw_docorders, dm.tb_Drugs, stored ? &summary : nullptr,
                                     result);
}

DocumentPage* makeReferralLetterPage(QObject* parent) { return new ReferralLetterPage(parent); }

void ReferralLetterPage::save()
{
    try {
        DocumentPage::save();
    } catch (const DbError& e) {
        // The letter is named in the message so the user can tell which save failed.
        throw DbError(QStringLiteral("The referral letter was not saved.\n\n%1").arg(e.message()));
    }
}
