/*
 * Builds the "Select ICD" picker: a mode list and search box above a grid showing the data
 * module's brw_icdcode. A search passes the mode's index and the box's text to searchIcdCodes. It
 * runs after a pause in typing, on F3 or Enter, on the search icon, or when the mode is picked
 * while text is present. OK is enabled only while brw_icdcode is open with a current row.
 * selectedCode reads that row's ID, CODE and DESCRIPTION, so it holds the choice once the dialog
 * is accepted.
 */
#include "Tf_brwICD.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "Guard.h"
#include "Marks.h"
#include "TextInputPolicy.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

Tf_brwICD* f_brwICD = nullptr;

using qor::guard;

namespace {
// Delay after the last keystroke before searching; each keystroke restarts the single-shot timer,
// so typing "A10" quickly runs one search, not three.
constexpr int kTypingPauseMs = 250;
}

Tf_brwICD::Tf_brwICD(QWidget* parent) : QDialog(parent), typing_(new QTimer(this))
{
    setObjectName(QStringLiteral("f_brwICD"));
    setWindowTitle(QStringLiteral("Select ICD"));
    resize(630, 400);
    auto* layout = new QVBoxLayout(this);

    auto* filter = new QHBoxLayout;
    lblFilter = new QLabel(QStringLiteral("Filter"), this);
    cxComboBox1 = new QComboBox(this);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->addItems({QStringLiteral("Code"), QStringLiteral("Description")});
    cxComboBox1->setCurrentIndex(-1); // no mode until the first showing sets one
    lblFilter->setBuddy(cxComboBox1);
    cxButtonEdit2 = new QLineEdit(this);
    cxButtonEdit2->setObjectName(QStringLiteral("cxButtonEdit2"));
    cxButtonEdit2->setPlaceholderText(QStringLiteral("Search"));
    qor::nameControl(cxButtonEdit2, QStringLiteral("Search"));
    cxButtonEdit2->setMaxLength(255);
    // Each inserted piece of text is upper-cased, so typing "a10" gives "A10".
    qor::TextInputPolicy::of(cxButtonEdit2)->add(qor::TextInputPolicy::Shape,
                                                 [](const QString&, const QString& inserted) { return inserted.toUpper(); });
    cxButtonEdit2Button = cxButtonEdit2->addAction(qor::searchMark(),
                                                   QLineEdit::TrailingPosition);
    cxButtonEdit2Button->setObjectName(QStringLiteral("cxButtonEdit2Button"));
    cxButtonEdit2Button->setText(QStringLiteral("Search"));
    cxButtonEdit2Button->setToolTip(QStringLiteral("Search (F3)"));
    filter->addWidget(lblFilter);
    filter->addWidget(cxComboBox1);
    filter->addWidget(cxButtonEdit2, 1);
    layout->addLayout(filter);

    cxGridDBTableView2 = new qor::DatasetGrid(this);
    cxGridDBTableView2->setObjectName(QStringLiteral("cxGridDBTableView2"));
    qor::nameControl(cxGridDBTableView2, QStringLiteral("ICD Codes"));
    qor::nameControl(cxGridDBTableView2->view(), QStringLiteral("ICD Codes"));
    // One line per code: the list lays out only the rows it shows, however many there are.
    qor::GridColumn code(QStringLiteral("CODE"), QStringLiteral("CODE"));
    code.width = 90;
    qor::GridColumn description(QStringLiteral("DESCRIPTION"), QStringLiteral("DESCRIPTION"));
    description.width = 470;
    cxGridDBTableView2->setDataset(dm_1->brw_icdcode, {code, description});
    // The grid's view is filtered so that Enter on a row can pick it.
    cxGridDBTableView2->view()->installEventFilter(this);
    layout->addWidget(cxGridDBTableView2, 1);

    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    buttons->addStretch(1);
    for (QPushButton* b : {btnOK, btnCancel}) {
        b->setAutoDefault(false); // Enter in the search box searches; it does not pick
        b->setMinimumWidth(90);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    typing_->setSingleShot(true);
    typing_->setInterval(kTypingPauseMs);
    connect(typing_, &QTimer::timeout, this, guard([this] { searchNow(); }));
    // textEdited fires only for the user's edits, so the clear() in FormShow starts no search.
    connect(cxButtonEdit2, &QLineEdit::textEdited, typing_, qOverload<>(&QTimer::start));
    connect(cxButtonEdit2Button, &QAction::triggered, this, guard([this] { cxButtonEdit2PropertiesButtonClick(); }));
    // Picking the other mode searches again at once, but only when there is text to search for.
    connect(cxComboBox1, &QComboBox::activated, this, guard([this] {
                if (!cxButtonEdit2->text().isEmpty())
                    searchNow();
            }));
    cxButtonEdit2->installEventFilter(this);
    // A double-click picks only when there is a current row.
    connect(cxGridDBTableView2, &qor::DatasetGrid::rowDoubleClicked, this, [this] {
        if (selectedCode())
            accept();
    });
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // OK follows the dataset: opening, closing, a reset of its rows and a move of the current row
    // all recheck it.
    for (auto signal : {&qor::Dataset::opened, &qor::Dataset::closed, &qor::Dataset::rowsReset,
                        &qor::Dataset::currentChanged})
        connect(&dm_1->brw_icdcode, signal, this, &Tf_brwICD::updateOk);
    updateOk();
    qor::nameControls(this);
}

// Stops a pending timer, so a search already run by Enter or F3 is not repeated when the pause
// ends. The mode is passed as the box's index (0 Code, 1 Description).
void Tf_brwICD::search(const QString& filter)
{
    typing_->stop();
    qor::searchIcdCodes(*dm_1, static_cast<qor::IcdSearchMode>(cxComboBox1->currentIndex()), filter);
}

void Tf_brwICD::searchNow() { search(cxButtonEdit2->text()); }

void Tf_brwICD::cxButtonEdit2PropertiesButtonClick() { searchNow(); }

// Empty when the dataset is closed or has no current row (recNo below 0).
std::optional<qor::IcdCode> Tf_brwICD::selectedCode() const
{
    const qor::Dataset& codes = dm_1->brw_icdcode;
    if (!codes.isOpen() || codes.recNo() < 0)
        return std::nullopt;
    return qor::IcdCode{codes.value(QStringLiteral("ID")).toLongLong(), codes.text(QStringLiteral("CODE")),
                        codes.text(QStringLiteral("DESCRIPTION"))};
}

void Tf_brwICD::updateOk() { btnOK->setEnabled(selectedCode().has_value()); }

void Tf_brwICD::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    qor::guarded([this] { FormShow(); });
}

void Tf_brwICD::FormShow()
{
    // The last search is run again, so the list shows what is there now.
    search(cxButtonEdit2->text());
    // The search above used the mode and text left from the last showing; both are reset only
    // afterwards, to Code mode and an empty box.
    cxComboBox1->setCurrentIndex(0);
    cxButtonEdit2->clear();
    cxButtonEdit2->setFocus();
}

// In the search box, F3 and Enter search at once, and Down moves into the grid when it has rows;
// these keys go no further. Focus or a click selects the whole text, deferred by a zero timer so
// that it runs after the line edit has handled the event.
bool Tf_brwICD::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cxButtonEdit2) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_F3 || key == Qt::Key_Return || key == Qt::Key_Enter) {
                qor::guarded([this] { searchNow(); });
                return true;
            }
            if (key == Qt::Key_Down && cxGridDBTableView2->model()->rowCount() > 0) {
                cxGridDBTableView2->view()->setFocus();
                return true;
            }
        } else if (event->type() == QEvent::FocusIn || event->type() == QEvent::MouseButtonRelease) {
            QTimer::singleShot(0, cxButtonEdit2, &QLineEdit::selectAll);
        }
    } else if (watched == cxGridDBTableView2->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && selectedCode()) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
