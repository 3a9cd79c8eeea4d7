/*
 * Resolves a save that collides with another workstation's earlier save, field by field, and
 * retries it. saveDecidingConflicts runs the save. On an EditConflict it shows one
 * ConcurrentEditDialog for each changed column, passes each answer to actions::decide, and loops
 * to save again. The dialog shows both texts read-only and records the pressed button in choice_.
 * When both values are text, it also offers an editable merge box that starts from the user's
 * text. fieldCaption finds the caption through the Binding objects under the pages, and shown
 * turns values into display text.
 */
#include "ConcurrentEditDialog.h"

#include "AccessibleNames.h"
#include "Binding.h"
#include "ModalService.h"
#include "dm1/ConcurrentEdits.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace qor {

namespace {

QPlainTextEdit* textBox(const QString& text, bool readOnly)
{
    auto* box = new QPlainTextEdit(text);
    box->setReadOnly(readOnly);
    box->setTabChangesFocus(true);
    box->setMinimumSize(260, 120);
    return box;
}

// The caption the user knows the field by: the accessible name of the control bound to it.
QString fieldCaption(const QList<QWidget*>& pages, const Dataset* dataset, const QString& column)
{
    for (QWidget* page : pages)
        for (Binding* b : page->findChildren<Binding*>())
            if (b->dataset() == dataset && b->field().compare(column, Qt::CaseInsensitive) == 0)
                if (auto* control = qobject_cast<QWidget*>(b->parent()); control && !control->accessibleName().isEmpty())
                    return control->accessibleName();
    return column;
}

QString shown(const QVariant& value)
{
    // Date-times are shown as month/day/year with 12-hour time and the locale's AM/PM text. Any
    // other type is shown by toString.
    if (value.metaType().id() == QMetaType::QDateTime)
        return QLocale().toString(value.toDateTime(), QStringLiteral("MM/dd/yyyy hh:mm AP"));
    return value.toString();
}

bool isText(const QVariant& a, const QVariant& b)
{
    // Merging is offered only when each side is null or a string. A date on either side, for
    // example, hides the merge controls.
    const auto text = [](const QVariant& v) { return v.isNull() || v.metaType().id() == QMetaType::QString; };
    return text(a) && text(b);
}

} // namespace

ConcurrentEditDialog::ConcurrentEditDialog(QWidget* parent, const QString& field, const QString& mine,
                                           const QString& theirs, const QString& savedBy, const QString& savedAt,
                                           bool mergeable)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("f_ConcurrentEdit"));
    setWindowTitle(QStringLiteral("Changed on another workstation"));
    // An empty savedBy reads as "Another user", and an empty savedAt drops the " at …" part of the
    // sentence.
    const QString who = savedBy.isEmpty() ? QStringLiteral("Another user") : savedBy;
    const QString when = savedAt.isEmpty() ? QString() : QStringLiteral(" at %1").arg(savedAt);
    auto* intro = new QLabel(QStringLiteral("%1 saved %2%3, after you opened this patient. Choose which text to keep.")
                                 .arg(who, field, when));
    intro->setWordWrap(true);

    mine_ = textBox(mine, true);
    theirs_ = textBox(theirs, true);
    merge_ = textBox(mine, false);
    nameControl(mine_, QStringLiteral("Your text"));
    nameControl(theirs_, QStringLiteral("Text saved by ") + who);
    nameControl(merge_, QStringLiteral("Merged text"));

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Your text")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Saved by ") + who), 0, 1);
    grid->addWidget(mine_, 1, 0);
    grid->addWidget(theirs_, 1, 1);
    auto* mergeLabel = new QLabel(QStringLiteral("&Merged text"));
    mergeLabel->setBuddy(merge_);
    grid->addWidget(mergeLabel, 2, 0, 1, 2);
    grid->addWidget(merge_, 3, 0, 1, 2);
    // When the values cannot be merged, the merge box, its label and its button are all hidden, so
    // Merge cannot be chosen.
    mergeLabel->setVisible(mergeable);
    merge_->setVisible(mergeable);

    auto* buttons = new QDialogButtonBox;
    QPushButton* keep = buttons->addButton(QStringLiteral("&Keep mine"), QDialogButtonBox::AcceptRole);
    QPushButton* take = buttons->addButton(QStringLiteral("&Take theirs"), QDialogButtonBox::AcceptRole);
    QPushButton* merge = buttons->addButton(QStringLiteral("&Save the merged text"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QDialogButtonBox::Cancel);
    merge->setVisible(mergeable);
    // Each choice button records its choice and then accepts. Cancel rejects, which leaves choice_
    // at None.
    connect(keep, &QPushButton::clicked, this, [this] { choose(Choice::Mine); });
    connect(take, &QPushButton::clicked, this, [this] { choose(Choice::Theirs); });
    connect(merge, &QPushButton::clicked, this, [this] { choose(Choice::Merge); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    keep->setDefault(true);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    nameControls(this);
    keep->setFocus();
}

QString ConcurrentEditDialog::merged() const { return merge_->toPlainText(); }

void ConcurrentEditDialog::choose(Choice choice)
{
    choice_ = choice;
    accept();
}

// Repeats until save returns without an EditConflict; any other exception passes straight out.
// Each round decides every change in every conflicting edit before the next attempt.
void saveDecidingConflicts(QWidget* parent, const QList<QWidget*>& pages, const std::function<void()>& save)
{
    for (;;) {
        try {
            save();
            return;
        } catch (const actions::EditConflict& conflict) {
            for (const actions::ConcurrentEdit& edit : conflict.edits()) {
                // An invalid savedAt gives an empty string, so the dialog leaves the time out.
                const QString at = edit.savedAt.isValid() ? shown(edit.savedAt) : QString();
                for (const ConcurrentChange& change : edit.changes) {
                    ConcurrentEditDialog dialog(parent, fieldCaption(pages, edit.dataset, change.column),
                                                shown(change.mine), shown(change.stored), edit.savedBy, at,
                                                isText(change.mine, change.stored));
                    // Closing or cancelling any one dialog abandons the whole save by throwing
                    // DbError. Changes already decided in this round are not saved.
                    if (showModal(dialog) != QDialog::Accepted || dialog.choice() == ConcurrentEditDialog::Choice::None)
                        throw DbError(QStringLiteral("Nothing was saved: another workstation changed the same text, "
                                                     "and no choice was made. What you typed is still here."));
                    // Keep mine is the default. The stored value replaces it only for Theirs, and
                    // the merge box's text only for Merge.
                    QVariant chosen = change.mine;
                    if (dialog.choice() == ConcurrentEditDialog::Choice::Theirs)
                        chosen = change.stored;
                    else if (dialog.choice() == ConcurrentEditDialog::Choice::Merge)
                        chosen = dialog.merged();
                    actions::decide(*edit.dataset, change, chosen);
                }
            }
        }
    }
}

} // namespace qor
