#include "DocumentPage.h"

#include "Binding.h"
#include "DbError.h"
#include "Guard.h"
#include "MessageService.h"
#include "Shell.h"
#include "Transaction.h"
#include "dm1/Tdm_1.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace qor;

namespace {

bool same(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a == b;
}

} // namespace

DocumentPage::DocumentPage(Document id, QObject* parent) : QObject(parent), def_(documentDef(id)) {}

DocumentPage::~DocumentPage() = default;

Query& DocumentPage::dataset() const { return *def_.dataset(*dm_1); }

void DocumentPage::load(qint64 admissionId, bool newSummary)
{
    admissionId_ = admissionId;
    Query& q = dataset();
    if (newSummary) {
        retarget(q, conditions::byAdmission(QStringLiteral("HOSPRECID"), admissionId));
        q.append();
        startRow();
    } else {
        openForAdmission(q, QStringLiteral("HOSPRECID"), admissionId);
        if (q.state() == Dataset::State::Insert)
            startRow();
    }
    remember();
}

void DocumentPage::fill(bool replace)
{
    if (locked_)
        return;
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
    if (locked_)
        return;
    for (QWidget* tab : tabs_)
        commitPendingEdits(tab);
    const Dataset::State state = dataset().state();
    if (state != Dataset::State::Edit && !(state == Dataset::State::Insert && savesNewRow()))
        return;
    write();
}

void DocumentPage::write()
{
    Tdm_1& dm = *dm_1;
    Query& q = dataset();
    q.setValue(QStringLiteral("HOSPRECID"), QVariant::fromValue<qlonglong>(admissionId_));
    try {
        Transaction transaction(dm.db_1);
        dm.stamp(q, shell()->userid(), def_.created, def_.updated);
        saveAndReread(q, QStringLiteral("HOSPRECID"), admissionId_);
        transaction.commit();
    } catch (...) {
        // What the user typed stays in the row, pending, for the next try.
        if (q.isOpen() && !q.isEditing())
            q.edit();
        throw;
    }
    remember();
}

QVector<QVariant> DocumentPage::values() const
{
    QVector<QVariant> v;
    const Query& q = dataset();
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
    if (locked_)
        return false;
    const QVector<QVariant> now = values();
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

void DocumentPage::lock(bool locked)
{
    locked = locked && locksWithSummary();
    locked_ = locked;
    // The lock is laid again after every change of the summary's state (a binding frees its
    // control when its dataset opens), so the controls are looked up once, not on each pass.
    if (!lockablesFound_) {
        lineEdits_.clear();
        memos_.clear();
        spinBoxes_.clear();
        buttons_.clear();
        for (QWidget* tab : tabs_) {
            lineEdits_ += tab->findChildren<QLineEdit*>();
            memos_ += tab->findChildren<QPlainTextEdit*>();
            spinBoxes_ += tab->findChildren<QAbstractSpinBox*>();
            for (auto* b : tab->findChildren<QAbstractButton*>())
                if (bindingOf(b) || b == copyButton_ || b->group())
                    buttons_ << b;
        }
        lockablesFound_ = true;
    }
    for (auto* e : std::as_const(lineEdits_))
        setReadOnly(e, locked);
    for (auto* e : std::as_const(memos_))
        setReadOnly(e, locked);
    for (auto* e : std::as_const(spinBoxes_))
        setReadOnly(e, locked);
    for (auto* b : std::as_const(buttons_))
        b->setEnabled(!locked);
}

void DocumentPage::askAndCopy()
{
    fill(messages().confirm(question_));
}

QWidget* DocumentPage::addTab(QWidget* tab)
{
    tabs_ << tab;
    lockablesFound_ = false;
    return tab;
}

void DocumentPage::setCopyButton(QPushButton* button, const QString& question)
{
    copyButton_ = button;
    question_ = question;
    lockablesFound_ = false;
    connect(button, &QPushButton::clicked, this, guard([this] { askAndCopy(); }));
}
