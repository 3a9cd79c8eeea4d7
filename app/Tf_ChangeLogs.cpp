/*
 * The update-notes dialog. The constructor lays out a header with the version, the release moment
 * and an UPDATE button, above two read-only note boxes. setNotes fills them from a NotesView,
 * hides the second box unless there are both kinds of notes, and resizes the dialog. Each showing
 * reads the release moment from the main window, and UPDATE hands over to the main window's
 * SysUpdate.
 */
#include "Tf_ChangeLogs.h"

#include "AccessibleNames.h"
#include "Guard.h"
#include "Tf_Main.h"
#include "StartupRules.h"
#include "UpdateCheck.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

// The single instance, created by createWindows and deleted by destroyWindows.
Tf_ChangeLogs* f_ChangeLogs = nullptr;

namespace {

// A 16-pixel standard icon in a fixed 18-pixel label, so both headings line up the same.
QLabel* smallIcon(QStyle::StandardPixmap which, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setPixmap(parent->style()->standardIcon(which).pixmap(16, 16));
    l->setFixedSize(18, 18);
    return l;
}

// The object name lets nameControls find the box.
QPlainTextEdit* notesBox(const char* name, QWidget* parent)
{
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    return m;
}

} // namespace

Tf_ChangeLogs::Tf_ChangeLogs(QWidget* parent)
    : QDialog(parent), cxLabel1(new QLabel(QStringLiteral("QOR CF4 Template ") + qor::app::kVersion, this)),
      cxLabel2(new QLabel(this)), cxButton1(new QPushButton(QStringLiteral("UPDATE"), this)),
      cxLabel3(new QLabel(QStringLiteral("Bug Fixes"), this)), cxMemo1(notesBox("cxMemo1", this)),
      cxLabel4(new QLabel(QStringLiteral("What's New"), this)), cxMemo2(notesBox("cxMemo2", this)),
      icon3_(smallIcon(QStyle::SP_FileDialogDetailedView, this)), icon4_(smallIcon(QStyle::SP_FileDialogInfoView, this))
{
    setObjectName(QStringLiteral("f_ChangeLogs"));
    setWindowTitle(QStringLiteral("Update Logs"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    cxLabel1->setObjectName(QStringLiteral("cxLabel1"));
    cxLabel2->setObjectName(QStringLiteral("cxLabel2"));
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxLabel3->setObjectName(QStringLiteral("cxLabel3"));
    cxLabel4->setObjectName(QStringLiteral("cxLabel4"));
    QFont title = cxLabel1->font();
    title.setBold(true);
    title.setPixelSize(16);
    cxLabel1->setFont(title);
    QFont bold = cxLabel3->font();
    bold.setBold(true);
    cxLabel3->setFont(bold);
    cxLabel4->setFont(bold);
    // The buddy lets the heading name its box and pass on focus.
    cxLabel3->setBuddy(cxMemo1);
    cxLabel4->setBuddy(cxMemo2);
    // The glyph stands to the right of the text.
    cxButton1->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    // The layout direction only moves the arrow to the right of the caption.
    cxButton1->setLayoutDirection(Qt::RightToLeft);
    cxButton1->setMinimumWidth(110);
    // Without this, Enter in the dialog could start the update.
    cxButton1->setAutoDefault(false);

    auto* header = new QGridLayout;
    header->addWidget(cxLabel1, 0, 0);
    header->addWidget(cxLabel2, 1, 0);
    // The button spans both header rows, at the top right; column 0 takes all the spare width.
    header->addWidget(cxButton1, 0, 1, 2, 1, Qt::AlignRight | Qt::AlignTop);
    header->setColumnStretch(0, 1);
    auto heading = [](QLabel* icon, QLabel* text) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addWidget(icon);
        row->addWidget(text);
        row->addStretch();
        return row;
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 12);
    layout->addLayout(header);
    layout->addSpacing(6);
    layout->addLayout(heading(icon3_, cxLabel3));
    layout->addWidget(cxMemo1, 1);
    layout->addLayout(heading(icon4_, cxLabel4));
    layout->addWidget(cxMemo2, 1);
    setFixedSize(452, kFullHeight);

    connect(cxButton1, &QPushButton::clicked, this, qor::guard([this] { cxButton1Click(); }));
    // Called last, once every child exists, so all of them get a name.
    qor::nameControls(this);
}

void Tf_ChangeLogs::setNotes(const qor::app::NotesView& view)
{
    const bool both = view.kind == qor::app::NotesView::Kind::BothNotes;
    cxLabel3->setText(view.heading);
    cxMemo1->setPlainText(view.firstNotes);
    cxMemo2->setPlainText(view.secondNotes);
    // The accessible name follows the heading the box now has.
    qor::nameControl(cxMemo1, view.heading);
    // The second heading, its icon and its box are shown only for BothNotes.
    for (QWidget* w : {static_cast<QWidget*>(icon4_), static_cast<QWidget*>(cxLabel4), static_cast<QWidget*>(cxMemo2)})
        w->setVisible(both);
    // A height of zero or less in the view falls back to kShortHeight.
    setFixedSize(452, view.height > 0 ? view.height : kShortHeight);
}

void Tf_ChangeLogs::FormShow()
{
    setWindowTitle(QStringLiteral("Update Logs"));
    // Read again on each showing, so the latest check's moment is shown.
    cxLabel2->setText(qor::app::releaseMomentText(f_Main->exactDate));
}

void Tf_ChangeLogs::cxButton1Click()
{
    // When SysUpdate refuses or fails, the dialog stays open with its notes.
    if (f_Main->SysUpdate())
        accept(); // the program is ending
}

void Tf_ChangeLogs::showEvent(QShowEvent* event)
{
    // The base class runs first; FormShow then runs through qor::guarded.
    QDialog::showEvent(event);
    qor::guarded([this] { FormShow(); });
}
