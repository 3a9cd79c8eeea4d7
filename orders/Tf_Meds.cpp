/*
 * Builds the "Drugs and Medicines" dialog: an upper panel whose lists and boxes are bound to the
 * data module's qry_Drugs row, and a lower group for filing a drug the library lacks. Picking a
 * drug runs cxDBLookupComboBox1PropertiesCloseUp, which looks the drug up in the library, copies
 * its generic and cost into the row, and points five display-only boxes at its salt, strength,
 * form, unit and package. showForEntry refills those five boxes from the library tables and closes
 * the filing group before showing the dialog modally. "&Save" passes the row, refid and the boxes'
 * texts to addManualMedicine, then either warns and focuses the box at fault or readies the next
 * entry. "&Close", Esc and closing the window all cancel a row still being edited.
 */
#include "Tf_Meds.h"

#include "AccessibleNames.h"
#include "Binding.h"
#include "Guard.h"
#include "KeyFilters.h"
#include "Marks.h"
#include "MessageService.h"
#include "ModalService.h"
#include "dm1/ManualDrugs.h"
#include "dm1/ManualMedicine.h"
#include "dm1/Tdm_1.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QDoubleSpinBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Tf_Meds* f_Meds = nullptr;

using qor::guard;

namespace {

// Makes one of the five disabled boxes that only display the chosen drug's salt, strength, form,
// unit or package; the accessible name is given here because the grid's captions cover several
// boxes at once.
QComboBox* descriptiveBox(const char* name, const QString& accessibleName, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setEnabled(false); // shown from the library, never chosen here
    box->setMinimumWidth(150);
    qor::nameControl(box, accessibleName);
    return box;
}

// The codes and descriptions of a library table, as the box lists them.
void fill(QComboBox* box, const qor::Dataset& table, const char* code, const char* description)
{
    // The selected code is kept across the refill, so the box still shows the same entry
    // afterwards; if that code is gone from the table, or nothing was selected, findData gives -1
    // and the box shows nothing.
    const QVariant kept = box->currentData();
    box->clear();
    for (int r = 0; r < table.recordCount(); ++r)
        box->addItem(table.valueAt(r, QLatin1String(description)).toString(), table.valueAt(r, QLatin1String(code)));
    box->setCurrentIndex(kept.isValid() ? box->findData(kept) : -1);
}

// Quantities as people write them: 1, 0.5, 2.25 - no trailing zeros.
class QuantityBox : public QDoubleSpinBox {
public:
    using QDoubleSpinBox::QDoubleSpinBox;

protected:
    // Formats with the box's decimals, then strips trailing zeros and a bare point: with two
    // decimals 2.50 becomes 2.5 and 3.00 becomes 3.
    QString textFromValue(double value) const override
    {
        QString text = locale().toString(value, 'f', decimals());
        // The group separator is dropped unless the box shows it, so 1,000.00 is first read as
        // 1000.00.
        if (!isGroupSeparatorShown())
            text.remove(locale().groupSeparator());
        const QString point = locale().decimalPoint();
        // Zeros are stripped only after a decimal point, so 100 keeps its zeros instead of
        // becoming 1.
        if (text.contains(point)) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(point))
                text.chop(point.size());
        }
        return text;
    }
};

// Makes a small plus button for the frequency and route rows; it shows only an icon, so the
// tooltip repeats its accessible name.
QToolButton* addButton(const char* name, const QString& accessibleName, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setIcon(qor::plusMark());
    b->setAutoRaise(true);
    b->setToolTip(accessibleName);
    qor::nameControl(b, accessibleName);
    return b;
}

// Right-aligned caption for the grid's first column, next to the control it labels.
QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

} // namespace

// The window flags give a title bar without the usual window buttons, and a fixed size on Windows.
Tf_Meds::Tf_Meds(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("f_Meds"));
    setWindowTitle(QStringLiteral("Drugs and Medicines"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(buildDescription(), 1);
    auto* actions = new QVBoxLayout;
    cxButton1 = new QPushButton(QStringLiteral("&Save"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("&Close"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    for (QPushButton* b : {cxButton1, cxButton2}) {
        b->setAutoDefault(false); // Enter in a box must not store a half-filled line
        b->setMinimumSize(110, 34);
        actions->addWidget(b);
    }
    actions->addStretch(1);
    top->addLayout(actions);
    layout->addLayout(top);
    layout->addWidget(buildDrugEntry());

    // Each bound control reads and writes one field of qry_Drugs; the drug, frequency and route
    // lists take their entries from the brw_ tables, keyed by the first named column and listing
    // the second.
    Tdm_1& dm = *dm_1;
    qor::Query& row = dm.qry_Drugs;
    qor::bind(cxDBLookupComboBox1, row, QStringLiteral("DRUGCODE"),
              {&dm.brw_Medicine, QStringLiteral("DRUGCODE"), QStringLiteral("DRUGDESCRIPTION")});
    qor::bind(cxDBLookupComboBox4, row, QStringLiteral("GENERIC"));
    qor::bind(cxDBLookupComboBox2, row, QStringLiteral("FREQNAME"),
              {&dm.brw_Frequency, QStringLiteral("NAME"), QStringLiteral("NAME")});
    qor::bind(cxDBLookupComboBox3, row, QStringLiteral("ROUTENAME"),
              {&dm.brw_Route, QStringLiteral("NAME"), QStringLiteral("NAME")});
    qor::bind(cxDBSpinEdit1, row, QStringLiteral("QTY"));
    qor::bind(cxDBTextEdit1, row, QStringLiteral("COST"));

    // Only a pick from the list (activated) runs the fill rule; typing alone does not.
    connect(cxDBLookupComboBox1, &QComboBox::activated, this, guard([this] { cxDBLookupComboBox1PropertiesCloseUp(); }));
    // Text typed into the drug list that names no drug is put back to the chosen one.
    connect(cxDBLookupComboBox1->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // MatchFixedString compares without regard to case, so typing "aspirin" still matches an
        // entry "ASPIRIN" and is kept.
        if (cxDBLookupComboBox1->findText(cxDBLookupComboBox1->currentText(), Qt::MatchFixedString) < 0)
            if (qor::Binding* b = qor::bindingOf(cxDBLookupComboBox1))
                b->refresh();
    });
    // addFrequency and addRoute are set by the editor and may be empty; while unset, the plus
    // buttons do nothing.
    connect(cxButton3, &QToolButton::clicked, this, guard([this] {
                if (addFrequency)
                    addFrequency();
            }));
    connect(cxButton4, &QToolButton::clicked, this, guard([this] {
                if (addRoute)
                    addRoute();
            }));
    connect(cxButton1, &QPushButton::clicked, this, guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, guard([this] { cxButton2Click(); }));
    connect(btnAdd, &QPushButton::clicked, this, guard([this] { btnAddClick(); }));
    connect(cxButton5, &QPushButton::clicked, this, guard([this] { cxButton5Click(); }));
    connect(btnSaveGeneric, &QPushButton::clicked, this, guard([this] { btnSaveGenericClick(); }));
    // Runs after every control exists, so each of them gets its accessible name.
    qor::nameControls(this);
}

// Lays out a six-column grid: captions sit in column 0, the drug and generic span columns 1 to 5,
// and the descriptive boxes, the frequency and route lists with their plus buttons, and quantity
// and cost fill the rows below.
QWidget* Tf_Meds::buildDescription()
{
    auto* panel = new QWidget(this);
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 0, 0, 0);

    cxDBLookupComboBox1 = new QComboBox(panel);
    cxDBLookupComboBox1->setObjectName(QStringLiteral("cxDBLookupComboBox1"));
    // Typing any part of a drug's description finds it.
    cxDBLookupComboBox1->setEditable(true);
    // Typed text never becomes a new list entry, so only library drugs can be picked.
    cxDBLookupComboBox1->setInsertPolicy(QComboBox::NoInsert);
    cxDBLookupComboBox1->completer()->setFilterMode(Qt::MatchContains);
    cxDBLookupComboBox1->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    cxDBLookupComboBox1->completer()->setCompletionMode(QCompleter::PopupCompletion);
    // The popup is wider than the box so that long drug descriptions show in full.
    cxDBLookupComboBox1->view()->setMinimumWidth(700);
    cxDBLookupComboBox1->setMinimumWidth(480);
    auto* drugLabel = caption(QStringLiteral("Drug Description :"), panel);
    drugLabel->setBuddy(cxDBLookupComboBox1);

    cxDBLookupComboBox4 = new QLineEdit(panel);
    cxDBLookupComboBox4->setObjectName(QStringLiteral("cxDBLookupComboBox4"));
    // Display only; the fill rule writes GENERIC into the row, and the binding shows it here.
    cxDBLookupComboBox4->setEnabled(false);
    auto* genericLabel = caption(QStringLiteral("Generic:"), panel);
    genericLabel->setBuddy(cxDBLookupComboBox4);

    cxLookupComboBox1 = descriptiveBox("cxLookupComboBox1", QStringLiteral("Salt"), panel);
    cxLookupComboBox2 = descriptiveBox("cxLookupComboBox2", QStringLiteral("Strength"), panel);
    cxLookupComboBox3 = descriptiveBox("cxLookupComboBox3", QStringLiteral("Form"), panel);
    cxLookupComboBox6 = descriptiveBox("cxLookupComboBox6", QStringLiteral("Unit"), panel);
    cxLookupComboBox5 = descriptiveBox("cxLookupComboBox5", QStringLiteral("Package"), panel);

    cxDBLookupComboBox2 = new QComboBox(panel);
    cxDBLookupComboBox2->setObjectName(QStringLiteral("cxDBLookupComboBox2"));
    cxDBLookupComboBox2->view()->setMinimumWidth(200);
    qor::nameControl(cxDBLookupComboBox2, QStringLiteral("Frequency"));
    cxButton3 = addButton("cxButton3", QStringLiteral("Add Frequency"), panel);
    cxDBLookupComboBox3 = new QComboBox(panel);
    cxDBLookupComboBox3->setObjectName(QStringLiteral("cxDBLookupComboBox3"));
    qor::nameControl(cxDBLookupComboBox3, QStringLiteral("Route"));
    cxButton4 = addButton("cxButton4", QStringLiteral("Add Route"), panel);

    cxDBSpinEdit1 = new QuantityBox(panel);
    cxDBSpinEdit1->setObjectName(QStringLiteral("cxDBSpinEdit1"));
    // Parts of a unit are given too (half a tablet); nothing typed reads as no quantity.
    cxDBSpinEdit1->setRange(0, 99999);
    cxDBSpinEdit1->setDecimals(2);
    // The special text replaces the minimum, 0, so a zero quantity shows as a blank rather than
    // "0".
    cxDBSpinEdit1->setSpecialValueText(QStringLiteral(" "));
    cxDBSpinEdit1->setAlignment(Qt::AlignRight);
    auto* qtyLabel = caption(QStringLiteral("Qty. :"), panel);
    qtyLabel->setBuddy(cxDBSpinEdit1);
    cxDBTextEdit1 = new QLineEdit(panel);
    cxDBTextEdit1->setObjectName(QStringLiteral("cxDBTextEdit1"));
    cxDBTextEdit1->setAlignment(Qt::AlignRight);
    // Cost accepts 0 to 9999999999999.99 with at most two decimals in plain notation, and the C
    // locale fixes "." as the decimal point. For example, 12.50 is accepted, while 12.505 (a third
    // decimal) and 1e3 (exponent) are refused.
    auto* money = new QDoubleValidator(0, 9999999999999.99, 2, cxDBTextEdit1);
    money->setNotation(QDoubleValidator::StandardNotation);
    money->setLocale(QLocale::c());
    cxDBTextEdit1->setValidator(money);
    auto* costLabel = caption(QStringLiteral("Cost: (Php)"), panel);
    costLabel->setBuddy(cxDBTextEdit1);

    grid->addWidget(drugLabel, 0, 0);
    grid->addWidget(cxDBLookupComboBox1, 0, 1, 1, 5);
    grid->addWidget(genericLabel, 1, 0);
    grid->addWidget(cxDBLookupComboBox4, 1, 1, 1, 5);
    grid->addWidget(caption(QStringLiteral("Salt | Strength | Form:"), panel), 2, 0);
    grid->addWidget(cxLookupComboBox1, 2, 1);
    grid->addWidget(cxLookupComboBox2, 2, 2, 1, 2);
    grid->addWidget(cxLookupComboBox3, 2, 4, 1, 2);
    grid->addWidget(caption(QStringLiteral("Unit | Package:"), panel), 3, 0);
    grid->addWidget(cxLookupComboBox6, 3, 1);
    grid->addWidget(cxLookupComboBox5, 3, 2, 1, 4);
    grid->addWidget(caption(QStringLiteral("Frequency | Route"), panel), 4, 0);
    grid->addWidget(cxDBLookupComboBox2, 4, 1);
    grid->addWidget(cxButton3, 4, 2);
    grid->addWidget(cxDBLookupComboBox3, 4, 3, 1, 2);
    grid->addWidget(cxButton4, 4, 5);
    grid->addWidget(qtyLabel, 5, 0);
    grid->addWidget(cxDBSpinEdit1, 5, 1);
    grid->addWidget(costLabel, 5, 2, 1, 2);
    grid->addWidget(cxDBTextEdit1, 5, 4, 1, 2);
    // Columns 1, 3 and 4 take the extra width; the caption and plus-button columns keep their
    // natural size.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    grid->setColumnStretch(4, 1);
    return panel;
}

// Builds the lower group: a description box with &Add, &Cancel and &Save Generic, whose enabled
// states setDrugEntryOpen switches together.
QWidget* Tf_Meds::buildDrugEntry()
{
    auto* group = new QGroupBox(QStringLiteral("Drug not in the library"), this);
    group->setObjectName(QStringLiteral("grpDrugEntry"));
    auto* layout = new QVBoxLayout(group);
    auto* hint = new QLabel(
        QStringLiteral("Description should be encoded in the ff. order: Generic/Salt/Strength/Form/Unit/Package"), group);
    hint->setWordWrap(true);
    layout->addWidget(hint);
    auto* row = new QHBoxLayout;
    cxTextEdit1 = new QLineEdit(group);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    // A longer description could not be filed into that column, so the box stops typing there.
    cxTextEdit1->setMaxLength(255); // the library's description column
    qor::nameControl(cxTextEdit1, QStringLiteral("Description"));
    qor::installKeyFilter(cxTextEdit1, qor::KeyRule::DisallowKeys);
    btnAdd = new QPushButton(QStringLiteral("&Add"), group);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    cxButton5 = new QPushButton(QStringLiteral("&Cancel"), group);
    cxButton5->setObjectName(QStringLiteral("cxButton5"));
    btnSaveGeneric = new QPushButton(QStringLiteral("&Save Generic"), group);
    btnSaveGeneric->setObjectName(QStringLiteral("btnSaveGeneric"));
    row->addWidget(cxTextEdit1, 1);
    for (QPushButton* b : {btnAdd, cxButton5, btnSaveGeneric}) {
        // Enter in the description box must not press one of these buttons.
        b->setAutoDefault(false);
        row->addWidget(b);
    }
    layout->addLayout(row);
    return group;
}

// Refills the five descriptive boxes first, so they list the library as it is now before the
// dialog appears; returns the result of the modal showing.
int Tf_Meds::showForEntry()
{
    const Tdm_1& dm = *dm_1;
    fill(cxLookupComboBox1, dm.brw_Salt, "SALTCODE", "SALTDESCRIPTION");
    fill(cxLookupComboBox2, dm.brw_Strength, "STRENGTHCODE", "STRENGTHDESCRIPTION");
    fill(cxLookupComboBox3, dm.brw_Form, "FORMCODE", "FORMDESCRIPTION");
    fill(cxLookupComboBox6, dm.brw_Unit, "UNITCODE", "UNITDESCRIPTION");
    fill(cxLookupComboBox5, dm.brw_Package, "PACKAGECODE", "PACKAGEDESCRIPTION");
    cxTextEdit1->clear();
    setDrugEntryOpen(false);
    return qor::showModal(*this);
}

// Each showing puts the focus on the drug list through FormShow.
void Tf_Meds::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
}

void Tf_Meds::FormShow()
{
    cxDBLookupComboBox1->setFocus();
}

// Esc and the window's close take the same path as "&Close", which cancels an unfinished row and
// then closes.
void Tf_Meds::reject() { qor::guarded([this] { cxButton2Click(); }); }

// Selects by the stored code (item data), not by the visible text.
void Tf_Meds::selectCode(QComboBox* box, const QVariant& code)
{
    // A drug the library gives no such code leaves the box empty, never showing the last drug's.
    box->setCurrentIndex(code.isNull() ? -1 : box->findData(code));
}

// Acts only while the row is being added or edited, and only when the library has an entry for the
// row's DRUGCODE; otherwise nothing changes. The generic and cost go into the row, while the five
// codes only move the display boxes, whose texts boxTexts later hands to "&Save".
void Tf_Meds::cxDBLookupComboBox1PropertiesCloseUp()
{
    qor::Query& row = dm_1->qry_Drugs;
    if (!row.isEditing())
        return;
    const qor::LibraryDescription library = qor::describeFromLibrary(*dm_1, row.value(QStringLiteral("DRUGCODE")));
    if (!library.found)
        return;
    row.setValue(QStringLiteral("GENERIC"), library.generic);
    selectCode(cxLookupComboBox1, library.saltCode);
    selectCode(cxLookupComboBox2, library.strengthCode);
    selectCode(cxLookupComboBox3, library.formCode);
    selectCode(cxLookupComboBox6, library.unitCode);
    selectCode(cxLookupComboBox5, library.packageCode);
    row.setValue(QStringLiteral("COST"), library.cost);
}

// Gives the texts of the strength, form, unit and package boxes, in that order; a box with nothing
// selected gives an empty string.
qor::DescriptiveTexts Tf_Meds::boxTexts() const
{
    const auto text = [](const QComboBox* box) { return box->currentIndex() >= 0 ? box->currentText() : QString(); };
    return {text(cxLookupComboBox2), text(cxLookupComboBox3), text(cxLookupComboBox6), text(cxLookupComboBox5)};
}

// Pending edits are committed first, so a value still in a control reaches the row before
// addManualMedicine checks it.
void Tf_Meds::cxButton1Click()
{
    qor::commitPendingEdits(this);
    using Outcome = qor::ManualMedicineOutcome;
    switch (qor::addManualMedicine(*dm_1, refid, boxTexts())) {
    // Each refusal warns and puts the focus on the control at fault; the row stays open for
    // correction.
    case Outcome::NoDrug:
        qor::messages().warning(QStringLiteral("Please choose a drug from the Drug Description list!"));
        cxDBLookupComboBox1->setFocus();
        return;
    case Outcome::QuantityNotPositive:
        qor::messages().warning(QStringLiteral("Quantity must be greater than zero!"));
        cxDBSpinEdit1->setFocus();
        return;
    case Outcome::CostNotPositive:
        qor::messages().warning(QStringLiteral("Cost must be greater than zero!"));
        cxDBTextEdit1->setFocus();
        return;
    // The focus stays where it was, since no single box is at fault.
    case Outcome::AlreadyInRecord:
        qor::messages().warning(QStringLiteral("Generic already exists!"));
        return;
    // The dialog stays open for another line; the focus returns to the drug list.
    case Outcome::Stored:
        qor::nextManualMedicineEntry(*dm_1);
        cxDBLookupComboBox1->setFocus();
        return;
    }
}

// Only a row still being edited is cancelled; lines already stored stay in the record.
void Tf_Meds::cxButton2Click()
{
    qor::Query& row = dm_1->qry_Drugs;
    if (row.isEditing())
        row.cancel();
    // Bypass reject(): it comes back here.
    QDialog::done(QDialog::Rejected);
}

// While filing is open, the description box and &Save Generic are enabled and the drug list and
// &Add are disabled; closing reverses this. &Cancel stays enabled in both states.
void Tf_Meds::setDrugEntryOpen(bool open)
{
    cxTextEdit1->setEnabled(open);
    btnSaveGeneric->setEnabled(open);
    btnAdd->setEnabled(!open);
    cxDBLookupComboBox1->setEnabled(!open);
}

// Opens the filing group with an empty description and the focus in it.
void Tf_Meds::btnAddClick()
{
    cxTextEdit1->clear();
    setDrugEntryOpen(true);
    cxTextEdit1->setFocus();
}

// Drops what was typed and closes the filing group without filing anything.
void Tf_Meds::cxButton5Click()
{
    cxTextEdit1->clear();
    setDrugEntryOpen(false);
}

// fileManualDrug gives the new drug's code, or an empty string when nothing was filed; in that
// case the typed text stays in the box, which closes all the same.
void Tf_Meds::btnSaveGenericClick()
{
    Tdm_1& dm = *dm_1;
    const QString code = qor::fileManualDrug(dm.db_1, cxTextEdit1->text());
    if (!code.isEmpty()) {
        // The list holds the new drug before the row names it, so the list can show it.
        retarget(dm.brw_Medicine, qor::conditions::none());
        qor::Query& row = dm.qry_Drugs;
        // With a row open, the new drug becomes its DRUGCODE and the fill rule runs, as if the
        // drug had been picked from the list.
        if (row.isEditing()) {
            row.setValue(QStringLiteral("DRUGCODE"), code);
            cxDBLookupComboBox1PropertiesCloseUp();
        }
        cxTextEdit1->clear();
    }
    setDrugEntryOpen(false);
}
