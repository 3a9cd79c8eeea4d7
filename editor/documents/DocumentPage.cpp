/*
 * Carries what every document page shares. load opens or starts the admission's row and records
 * its values as the stored ones. fill and save commit the controls' pending edits, then write
 * through saveDecidingConflicts. hasUnsavedChanges compares the present non-calculated field
 * values with those recorded after the last load or write. makeDocumentPage maps each entry of
 * Documents.def to that page's make function.
 */
#include "DocumentPage.h"

#include "ConcurrentEditDialog.h"

#include "Binding.h"
#include "DbError.h"
#include "Guard.h"
#include "MessageService.h"
#include "Shell.h"
#include "dm1/SummaryActions.h"
#include "dm1/Tdm_1.h"

#include <QPushButton>
#include <QTableWidget>

using namespace qor;

namespace {

bool same(const QVariant& a, const QVariant& b)
{
    // Two nulls count as the same; a null and a non-null never do, whatever == would say.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

DocumentPage::DocumentPage(Document id, QObject* parent) : QObject(parent), def_(documentDef(id)) {}

DocumentPage::~DocumentPage() = default;

Query& DocumentPage::dataset() const { return def_.dataset(*dm_1); }

void DocumentPage::load(qint64 admissionId, bool newSummary)
{
    admissionId_ = admissionId;
    Query& q = dataset();
    // A new summary points the query at this admission and appends a fresh row whatever is already
    // stored. Otherwise the stored row is opened, and startRow runs only if the query comes back
    // in Insert state.
    if (newSummary) {
        retarget(q, conditions::byAdmission(QLatin1String(def_.admissionKey), admissionId));
        q.append();
        startRow();
    } else {
        openForAdmission(q, QLatin1String(def_.admissionKey), admissionId);
        if (q.state() == Dataset::State::Insert)
            startRow();
    }
    // Recording after loading makes the loaded values the baseline for hasUnsavedChanges.
    remember();
}

void DocumentPage::fill(bool replace)
{
    // Edits still held in controls are committed first, so the copy and the write see what the
    // user typed.
    for (QWidget* tab : tabs_)
        commitPendingEdits(tab);
    Query& q = dataset();
    if (!q.isEditing())
        q.edit();
    documents::CopyResult result;
    copyFromSummary(replace, result);
    write();
    // Told once the row is stored, so the notice never stands for a failed save.
    if (!result.shortened.isEmpty())
        messages().information(documents::shortenedNotice(result.shortened));
}

void DocumentPage::save()
{
    for (QWidget* tab : tabs_)
        commitPendingEdits(tab);
    const Dataset::State state = dataset().state();
    // Nothing is written unless a stored row is being edited, or a new row is pending and the page
    // saves new rows itself.
    if (state != Dataset::State::Edit && !(state == Dataset::State::Insert && savesNewRow()))
        return;
    write();
}

void DocumentPage::write()
{
    // Conflict dialogs are parented to the window of the first tab, or to nothing when the page
    // has no tabs.
    saveDecidingConflicts(tabs_.isEmpty() ? nullptr : tabs_.first()->window(), tabs_,
                          [this] { actions::saveDocument(*dm_1, def_, admissionId_, shell()->userid()); });
    // Reached only if the save did not throw, so a failed write leaves the earlier baseline and
    // the changes still count as unsaved.
    remember();
}

QVector<QVariant> DocumentPage::values() const
{
    QVector<QVariant> v;
    const Query& q = dataset();
    // A closed query gives an empty list.
    if (!q.isOpen())
        return v;
    for (const FieldDef& f : q.fields())
        if (!f.calculated)
            v << q.value(f.name);
    return v;
}

void DocumentPage::remember() { stored_ = values(); }

bool DocumentPage::hasUnsavedChanges() const
{
    const QVector<QVariant> now = values();
    // When the field counts differ, for example because the query was closed at one of the two
    // moments, no change is reported.
    if (now.size() != stored_.size())
        return false;
    for (int i = 0; i < now.size(); ++i)
        if (!same(now[i], stored_[i]))
            return true;
    return false;
}

void DocumentPage::discardChanges()
{
    Query& q = dataset();
    if (q.isEditing())
        q.cancel();
}

void DocumentPage::askAndCopy()
{
    // The confirmation's answer becomes replace: Yes overwrites and No fills only blanks.
    fill(messages().confirm(question_));
}

QWidget* DocumentPage::addTab(QWidget* tab, const QString& caption)
{
    tabs_ << tab;
    captions_ << caption;
    return tab;
}

void DocumentPage::setCopyButton(QPushButton* button, const QString& question)
{
    question_ = question;
    connect(button, &QPushButton::clicked, this, guard([this] { askAndCopy(); }));
}

// Declares the make function of each document listed in Documents.def.
#define QOR_DOCUMENT(name, ...) DocumentPage* make##name##Page(QObject* parent);
#include "dm1/Documents.def"
#undef QOR_DOCUMENT

DocumentPage* makeDocumentPage(Document id, QObject* parent)
{
    switch (id) {
// One case for each document in Documents.def, calling that page's make function.
#define QOR_DOCUMENT(name, ...) \
    case Document::name: return make##name##Page(parent);
#include "dm1/Documents.def"
#undef QOR_DOCUMENT
    // None_ has no page, so it falls through to return null.
    case Document::None_: break;
    }
    return nullptr;
}
