/*
 * The doctor's order dialog: its controls are bound to the fields of dm_1->qry_DocOrder. Each
 * non-spontaneous show refills the order types and locks every control when the summary's
 * CF4POSTED is "Y". It also picks the requester when only one physician is listed. manageui alone
 * decides whether "&Save" is enabled and why not, and every exit, change and validation handler
 * ends by calling it. "&Save" and Enter both reach done(Accepted), which stores the order through
 * cxButton1Click. savedId_ is 0 unless that save succeeded.
 */
#include "Tf_DoctorOrder.h"

#include "AccessibleNames.h"
#include "Binding.h"
#include "Guard.h"
#include "KeyFilters.h"
#include "MessageService.h"
#include "NullableDateEdit.h"
#include "RequiredMark.h"
#include "Shell.h"
#include "dm1/OrderRules.h"
#include "dm1/Tdm_1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

Tf_DoctorOrder* f_DoctorOrder = nullptr;

namespace {

// The buddy lets the label's mnemonic move the focus to its control.
QLabel* caption(const QString& text, QWidget* buddy, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setBuddy(buddy);
    return label;
}

template <typename T>
T* named(T* control, const char* name)
{
    control->setObjectName(QLatin1String(name));
    return control;
}

// Reads the current row of qry_RFA each time, so it follows whichever summary is loaded.
bool summaryPosted() { return dm_1->qry_RFA.text(QStringLiteral("CF4POSTED")) == QLatin1String("Y"); }

} // namespace

Tf_DoctorOrder::Tf_DoctorOrder(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("f_DoctorOrder"));
    setWindowTitle(QStringLiteral("New Doctors Order"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    cxDBLookupComboBox2 = named(new QComboBox(this), "cxDBLookupComboBox2");
    cxDBLookupComboBox1 = named(new QComboBox(this), "cxDBLookupComboBox1");
    cxDBDateEdit1 = named(new qor::NullableDateEdit(qor::NullableDateEdit::Kind::Date, this), "cxDBDateEdit1");
    cxDBCheckBox3 = named(new QCheckBox(QStringLiteral("VALIDATE"), this), "cxDBCheckBox3");
    cxDBDateEdit2 = named(new qor::NullableDateEdit(qor::NullableDateEdit::Kind::Date, this), "cxDBDateEdit2");
    cxDBMemo1 = named(new QPlainTextEdit(this), "cxDBMemo1");
    cxButton1 = named(new QPushButton(QStringLiteral("&Save"), this), "cxButton1");
    cxButton2 = named(new QPushButton(QStringLiteral("&Cancel"), this), "cxButton2");
    lblOrderType = named(caption(QStringLiteral("ORDER TYPE"), cxDBLookupComboBox2, this), "lblOrderType");
    lblRequestedBy = named(caption(QStringLiteral("REQUESTED BY"), cxDBLookupComboBox1, this), "lblRequestedBy");
    lblDateOrdered = named(caption(QStringLiteral("DATE ORDERED"), cxDBDateEdit1, this), "lblDateOrdered");
    lblTitle = named(caption(QStringLiteral("DOCTORS ORDER :"), cxDBMemo1, this), "lblTitle");
    lblSaveHint = named(new QLabel(this), "lblSaveHint");
    lblSaveHint->setWordWrap(true);
    lblSaveHint->setStyleSheet(QStringLiteral("color: #8a4b00;"));

    // The order type is for display only; FormShow disables it again after enabling the other
    // controls.
    cxDBLookupComboBox2->setEnabled(false);
    cxDBLookupComboBox1->setMinimumWidth(300);
    cxDBDateEdit1->setMinimumWidth(130);
    cxDBDateEdit2->setMinimumWidth(130);
    cxDBDateEdit2->setToolTip(QStringLiteral("Date validated"));
    cxDBMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    cxDBMemo1->setTabChangesFocus(true); // Tab leaves the order text, as the keyboard user expects
    for (QPushButton* b : {cxButton1, cxButton2})
        b->setMinimumSize(110, 32);

    auto* fields = new QGridLayout;
    fields->setHorizontalSpacing(10);
    fields->addWidget(lblOrderType, 0, 0);
    fields->addWidget(cxDBLookupComboBox2, 0, 1);
    fields->addWidget(lblDateOrdered, 0, 3);
    fields->addWidget(cxDBDateEdit1, 0, 4);
    fields->addWidget(lblRequestedBy, 1, 0);
    fields->addWidget(cxDBLookupComboBox1, 1, 1);
    fields->addWidget(cxDBCheckBox3, 1, 3);
    fields->addWidget(cxDBDateEdit2, 1, 4);
    fields->setColumnStretch(1, 1);
    fields->setColumnMinimumWidth(2, 16);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(lblSaveHint, 1);
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(6);
    layout->addWidget(lblTitle);
    layout->addWidget(cxDBMemo1, 1);
    layout->addLayout(buttons);
    resize(800, 440);

    // Tabbing starts at the order text; the disabled order type is left out.
    setTabOrder(cxDBMemo1, cxDBLookupComboBox1);
    setTabOrder(cxDBLookupComboBox1, cxDBDateEdit1);
    setTabOrder(cxDBDateEdit1, cxDBCheckBox3);
    setTabOrder(cxDBCheckBox3, cxDBDateEdit2);
    setTabOrder(cxDBDateEdit2, cxButton1);
    setTabOrder(cxButton1, cxButton2);

    // Accepting goes through the done override, which saves first and may refuse to close.
    connect(cxButton1, &QPushButton::clicked, this, &QDialog::accept);
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    bindControls();

    qor::nameControl(cxDBMemo1, QStringLiteral("DOCTORS ORDER"));
    qor::nameControl(cxDBDateEdit2, QStringLiteral("VALIDATION DATE"));
    qor::nameControls(this);
}

void Tf_DoctorOrder::bindControls()
{
    Tdm_1& dm = *dm_1;
    qor::Dataset& order = dm.qry_DocOrder;
    // Builds options whose only setting is the handler run when the control is left.
    const auto exit = [](std::function<void()> rule) {
        qor::BindOptions o;
        o.onExit = std::move(rule);
        return o;
    };
    // The stored code TYPE ("P" or "D") is shown as the matching ORDER text.
    qor::bind(cxDBLookupComboBox2, order, QStringLiteral("ORDERTYPE"),
              qor::Lookup{&dm.tb_OrderType, QStringLiteral("TYPE"), QStringLiteral("ORDER")});

    qor::BindOptions requestedBy = exit([this] { cxDBLookupComboBox1Exit(); });
    // A mouse user goes from the list straight to "&Save": it must be enabled by then.
    requestedBy.onChange = [this] { manageui(); };
    // The stored value is PHYSICIANSLISTID, shown as DRNAME from brw_PFList.
    qor::bind(cxDBLookupComboBox1, order, QStringLiteral("ORDERREQUESTEDBY"),
              qor::Lookup{&dm.brw_PFList, QStringLiteral("PHYSICIANSLISTID"), QStringLiteral("DRNAME")},
              requestedBy);

    qor::bind(cxDBDateEdit1, order, QStringLiteral("DATEORDERED"), exit([this] { cxDBDateEdit1Exit(); }));
    qor::BindOptions validate;
    // Ticking the box runs the validation rule at once, not when the box is left.
    validate.onChange = [this] { cxDBCheckBox3Click(); };
    qor::bind(cxDBCheckBox3, order, QStringLiteral("VALIDATE"), validate);
    qor::bind(cxDBDateEdit2, order, QStringLiteral("ORDERVALIDATEDDATETIME"), exit([this] { cxDBDateEdit2Exit(); }));

    qor::BindOptions text = exit([this] { cxDBMemo1Exit(); });
    text.upperCase = true;
    qor::bind(cxDBMemo1, order, QStringLiteral("DOCTORSORDER"), text);
    qor::installKeyFilter(cxDBMemo1, qor::KeyRule::DisallowKeys);
    // "&Save" follows the text as it is typed, not only when the memo is left.
    connect(cxDBMemo1, &QPlainTextEdit::textChanged, this, qor::guard([this] { manageui(); }));
}

void Tf_DoctorOrder::done(int result)
{
    // Only an accept has to pass the save; a reject closes without touching the order.
    if (result == QDialog::Accepted && !cxButton1Click())
        return; // refused: the order stays on screen to be put right
    QDialog::done(result);
}

bool Tf_DoctorOrder::cxButton1Click()
{
    // Reset first, so any failure below leaves 0.
    savedId_ = 0;
    // "&Save" takes the focus as a click would (Alt+S does not): what is typed is written while
    // the order is still being edited, and no control writes into it once it is stored.
    QWidget* typing = focusWidget();
    cxButton1->setFocus(Qt::OtherFocusReason);
    qor::commitPendingEdits(this);
    const qor::Query& order = dm_1->qry_DocOrder;
    try {
        savedId_ = qor::orders::saveOrder(*dm_1, hospitalid, qor::shell()->userid());
        return true;
    } catch (...) {
        qor::messages().error(QStringLiteral("The doctor's order was not saved.\n\n%1").arg(qor::currentErrorMessage()));
    }
    if (!order.isEditing()) { // the order is gone from the database: nothing left to put right
        // Calls the base done directly, so the override does not try to save again.
        QDialog::done(QDialog::Rejected);
        return false;
    }
    // Re-checks "&Save" against the order as it stands after the failed save.
    manageui();
    if (typing)
        typing->setFocus(Qt::OtherFocusReason);
    return false;
}

void Tf_DoctorOrder::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows caused by the window system skip FormShow, so the setup runs only when the program
    // shows the dialog.
    if (!event->spontaneous())
        qor::guarded([this] { FormShow(); });
}

void Tf_DoctorOrder::FormShow()
{
    raise();
    activateWindow();

    qor::MemTable& types = dm_1->tb_OrderType;
    if (!types.isOpen())
        types.open();
    // Emptied and refilled on every show, so the lookup always holds exactly the two types.
    types.emptyTable();
    types.appendRow({{QStringLiteral("ORDER"), QStringLiteral("PHONE ORDER")}, {QStringLiteral("TYPE"), QStringLiteral("P")}});
    types.appendRow(
        {{QStringLiteral("ORDER"), QStringLiteral("DOCTOR'S ORDER")}, {QStringLiteral("TYPE"), QStringLiteral("D")}});

    const bool open = !summaryPosted();
    for (QWidget* w : {static_cast<QWidget*>(cxDBLookupComboBox1), static_cast<QWidget*>(cxDBCheckBox3),
                       static_cast<QWidget*>(cxDBDateEdit1), static_cast<QWidget*>(cxDBDateEdit2),
                       static_cast<QWidget*>(cxButton1)})
        w->setEnabled(open);
    cxDBMemo1->setReadOnly(!open);
    cxDBLookupComboBox2->setEnabled(false);
    // A posted summary leaves nothing to edit, so the requester is not preselected then.
    if (open)
        preselectOnlyPhysician();

    // Sets the required mark and the state of "&Save" from the start, before the user leaves any
    // control.
    cxDBMemo1Exit();
    cxDBMemo1->setFocus(Qt::OtherFocusReason);
}

// With a single physician on the admission there is nothing to choose.
void Tf_DoctorOrder::preselectOnlyPhysician()
{
    qor::Dataset& order = dm_1->qry_DocOrder;
    const qor::Dataset& physicians = dm_1->brw_PFList;
    // Does nothing unless the order is being edited, the list is open with exactly one physician,
    // and no positive requester is set yet. With two physicians, or a chosen requester, nothing
    // changes.
    if (!order.isEditing() || !physicians.isOpen() || physicians.recordCount() != 1
        || order.value(QStringLiteral("ORDERREQUESTEDBY")).toLongLong() > 0)
        return;
    order.setValue(QStringLiteral("ORDERREQUESTEDBY"), physicians.valueAt(0, QStringLiteral("PHYSICIANSLISTID")));
}

void Tf_DoctorOrder::manageui()
{
    const QString typed = cxDBMemo1->toPlainText();
    const qor::Dataset& order = dm_1->qry_DocOrder;
    const bool posted = summaryPosted();
    // Uses the memo's text rather than the field, because the memo may not have written it yet.
    cxButton1->setEnabled(qor::orders::orderCanBeSaved(posted, order, &typed));
    QString why;
    // The reason is built only when saving is refused and the order is open. With the list closed,
    // the physician count is 0. An empty reason clears both the hint and the tooltip.
    if (!cxButton1->isEnabled() && order.isOpen())
        why = qor::orders::whyOrderCannotBeSaved(posted, typed, order.value(QStringLiteral("ORDERREQUESTEDBY")),
                                                 order.value(QStringLiteral("DATEORDERED")),
                                                 order.value(QStringLiteral("ORDERVALIDATEDDATETIME")),
                                                 dm_1->brw_PFList.isOpen() ? dm_1->brw_PFList.recordCount() : 0);
    lblSaveHint->setText(why);
    cxButton1->setToolTip(why);
}

void Tf_DoctorOrder::cxDBCheckBox3Click()
{
    Tdm_1& dm = *dm_1;
    qor::Dataset& order = dm.qry_DocOrder;
    // Unticking returns here, before any validation and before "&Save" is re-checked.
    if (order.text(QStringLiteral("VALIDATE")) != QLatin1String("Y"))
        return;
    // Validates for the signed-in user's pfid. The clock is read from brw_ST only when the rule
    // asks for it.
    if (!qor::orders::validateOrder(order, qor::orders::signedInPfid(dm), [&dm] { return dm.readClock(dm.brw_ST); }))
        qor::messages().information(QStringLiteral("Your account is not allowed to validate doctors order."));
    manageui();
}

void Tf_DoctorOrder::cxDBMemo1Exit()
{
    // A memo with only whitespace counts as empty and is marked required.
    qor::markRequired(cxDBMemo1, cxDBMemo1->toPlainText().trimmed().isEmpty());
    manageui();
}

// Leaving a date, or the requester, only re-checks whether the order can be saved.
void Tf_DoctorOrder::cxDBDateEdit1Exit() { manageui(); }

void Tf_DoctorOrder::cxDBDateEdit2Exit() { manageui(); }

void Tf_DoctorOrder::cxDBLookupComboBox1Exit() { manageui(); }
