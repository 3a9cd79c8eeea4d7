/*
 * Builds the editor window and its wiring: a top panel with the patient header, the posting box
 * and the QOR choice; a fixed-width column of document buttons; one tab widget holding every
 * document's tabs in document-table order; and a bottom panel with Print, Close and Save. The
 * constructor's order matters: buildPages creates the document pages, sets cf4_ and builds the
 * orders and medicines tabs, whose controls bindHostControls and wireHandlers then use. Control
 * naming runs last, over the finished widget tree. The posting box is never bound: dataset signals
 * keep it showing the stored posted state, and only a user click starts PostExecute.
 */
#include "Tf_RFA.h"

#include "AccessibleNames.h"
#include "Binding.h"
#include "Guard.h"
#include "PrintHook.h"
#include "dm1/Tdm_1.h"
#include "documents/Cf4Page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Stays null until the one instance is assigned to it.
Tf_RFA* f_RFA = nullptr;

using qor::Document;
using qor::DocumentDef;
using qor::documentTable;
using qor::guard;
using qor::guarded;

namespace {

// The bold font is a copy set on this label alone, so the parent's font is left as it was.
QLabel* label(const QString& text, QWidget* parent, bool bold = false)
{
    auto* l = new QLabel(text, parent);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

// The object name lets code and tests find the button with findChild.
QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// Qt::Window makes the editor a top-level window even when it is given a parent.
Tf_RFA::Tf_RFA(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("f_RFA"));
    setWindowTitle(QStringLiteral("Patient's Clinical Summary"));
    setMinimumSize(1024, 640);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);
    outer->setSpacing(6);
    outer->addWidget(buildTopPanel());
    auto* middle = new QHBoxLayout;
    middle->setSpacing(6);
    middle->addWidget(buildDocumentButtons());
    // Stretch 1 gives the tabs all the width the button column leaves.
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    middle->addWidget(cxPageControl1, 1);
    outer->addLayout(middle, 1);
    outer->addWidget(buildBottomPanel());

    // Must come before binding and wiring: those use controls of the orders and medicines tabs
    // built here.
    buildPages();
    bindHostControls();
    wireHandlers();
    // Runs last, so every control built above already exists when it is named.
    qor::nameControls(this);
}

Tf_RFA::~Tf_RFA()
{
    // The controls go one by one from here on; none of them may still write to a dataset.
    qor::detachBindings(this);
}

QWidget* Tf_RFA::buildTopPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("TopPanel"));
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);

    lblPatientCaption = label(QStringLiteral("PATIENT :"), panel, true);
    lblPatient = label(QString(), panel, true);
    lblPatient->setObjectName(QStringLiteral("lblPatient"));
    QFont big = lblPatient->font();
    // The patient's name is drawn 30% larger than the panel's font and can be selected with the
    // mouse, so it can be copied.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblPatient->setFont(big);
    lblPatient->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblAdmittedCaption = label(QStringLiteral("ADMITTED"), panel, true);
    lblAdmitted = label(QString(), panel);
    lblAdmitted->setObjectName(QStringLiteral("lblAdmitted"));
    lblDischargedCaption = label(QStringLiteral("DISCHARGED"), panel, true);
    // Unlike the admitted colon, which is created inline below, this colon is kept as a member
    // beside its caption.
    lblDischargedColon = label(QStringLiteral(":"), panel, true);
    lblDischarged = label(QString(), panel);
    lblDischarged->setObjectName(QStringLiteral("lblDischarged"));

    auto* dates = new QHBoxLayout;
    dates->setSpacing(6);
    dates->addWidget(lblAdmittedCaption);
    dates->addWidget(label(QStringLiteral(":"), panel, true));
    dates->addWidget(lblAdmitted);
    dates->addSpacing(24);
    dates->addWidget(lblDischargedCaption);
    dates->addWidget(lblDischargedColon);
    dates->addWidget(lblDischarged);
    dates->addStretch(1);

    // The posting box is only wired to its click handler, never to a dataset field.
    CF4POSTED = new QCheckBox(QStringLiteral("POST CLINICAL SUMMARY"), panel);
    CF4POSTED->setObjectName(QStringLiteral("CF4POSTED"));
    lblQOR = label(QStringLiteral("QOR"), panel, true);
    cxDBLookupComboBox1 = new QComboBox(panel);
    cxDBLookupComboBox1->setObjectName(QStringLiteral("cxDBLookupComboBox1"));
    cxDBLookupComboBox1->setMinimumWidth(280);
    lblQOR->setBuddy(cxDBLookupComboBox1);
    btnOverride = button("btnOverride", QStringLiteral("Override"), panel);

    grid->addWidget(lblPatientCaption, 0, 0);
    grid->addWidget(lblPatient, 0, 1);
    grid->addLayout(dates, 1, 1);
    grid->setColumnStretch(1, 1);
    // Spans the three columns of the QOR row below it, right-aligned, so it sits above the QOR
    // caption, combo box and Override button.
    grid->addWidget(CF4POSTED, 0, 2, 1, 3, Qt::AlignRight);
    grid->addWidget(lblQOR, 1, 2);
    grid->addWidget(cxDBLookupComboBox1, 1, 3);
    grid->addWidget(btnOverride, 1, 4);
    return panel;
}

QWidget* Tf_RFA::buildDocumentButtons()
{
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("DocumentButtons"));
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    // One button per document of the table; documents that name a menu share one button
    // whose menu lists them.
    for (const DocumentDef& def : documentTable()) {
        // An empty menu caption means the document gets a button of its own.
        const QString menuCaption = QString::fromUtf8(def.menu);
        if (menuCaption.isEmpty()) {
            auto* b = new QPushButton(QString::fromUtf8(def.buttonCaption), column);
            b->setObjectName(QLatin1String(def.buttonName));
            connect(b, &QPushButton::clicked, this, guard([this, id = def.id] { switchDocument(id); }));
            documentButtons_ << b;
            // buttonDocuments_ runs parallel to documentButtons_: entry i lists the documents
            // button i shows.
            buttonDocuments_ << QList<Document>{def.id};
            continue;
        }
        // Only buttons with a menu can match, so a plain button with the same caption is never
        // reused; when several match, the last one wins.
        int index = -1;
        for (int i = 0; i < documentButtons_.size(); ++i)
            if (documentButtons_[i]->menu() && documentButtons_[i]->text() == menuCaption)
                index = i;
        // The first document naming a menu creates its button, so that document's buttonName
        // becomes the button's object name; later members do not rename it.
        if (index < 0) {
            auto* b = new QPushButton(menuCaption, column);
            b->setObjectName(QLatin1String(def.buttonName));
            auto* menu = new QMenu(b);
            b->setMenu(menu);
            documentButtons_ << b;
            buttonDocuments_ << QList<Document>{};
            index = documentButtons_.size() - 1;
        }
        QAction* item = documentButtons_[index]->menu()->addAction(QString::fromUtf8(def.title));
        item->setObjectName(QStringLiteral("actDocument_") + QLatin1String(def.exportName));
        connect(item, &QAction::triggered, this, guard([this, id = def.id] { switchDocument(id); }));
        buttonDocuments_[index] << def.id;
    }
    // The selected document's button is drawn bold; the column is as wide as the widest bold
    // caption, so it does not change width from one document to the next.
    int widest = 180;
    for (QPushButton* b : documentButtons_) {
        QFont bold = b->font();
        bold.setBold(true);
        // Padding is the style's margins and frame: for example, a size hint of 120 with text 80
        // wide gives 40, and bold text 88 wide then needs 88 + 40 + 8 = 136, still below the floor
        // of 180.
        const int padding = b->sizeHint().width() - b->fontMetrics().horizontalAdvance(b->text());
        widest = qMax(widest, QFontMetrics(bold).horizontalAdvance(b->text()) + padding + 8);
    }
    for (QPushButton* b : documentButtons_) {
        b->setMinimumHeight(40);
        // Every button gets the same fixed width, so the column neither grows nor shrinks between
        // documents.
        b->setFixedWidth(widest);
        layout->addWidget(b);
    }
    column->setFixedWidth(widest);
    layout->addStretch(1);
    return column;
}

QWidget* Tf_RFA::buildBottomPanel()
{
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("BottomPanel"));
    auto* layout = new QHBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    lblUser = new QLabel(panel);
    lblUser->setObjectName(QStringLiteral("lblUser"));
    cxButton8 = button("cxButton8", QStringLiteral("Print CF4"), panel);
    cxButton2 = button("cxButton2", QStringLiteral("&Close"), panel);
    btnSave = button("btnSave", QStringLiteral("&Save"), panel);
    layout->addWidget(lblUser);
    layout->addStretch(1);
    // The three buttons share one minimum size and sit to the right of the stretch, with the user
    // label at the left.
    for (QPushButton* b : {cxButton8, cxButton2, btnSave}) {
        b->setMinimumSize(150, 34);
        layout->addWidget(b);
    }
    return panel;
}

void Tf_RFA::buildPages()
{
    // Each document's tabs in the order of the table; the orders and medicines tabs follow the
    // tabs of the document that shows them.
    for (const DocumentDef& def : documentTable()) {
        DocumentPage* document = makeDocumentPage(def.id, this);
        pages_ << document;
        // tabs() and tabCaptions() are read as parallel lists: caption i names tab i.
        for (int i = 0; i < document->tabs().size(); ++i)
            cxPageControl1->addTab(document->tabs().at(i), document->tabCaptions().at(i));
        if (document->showsOrdersAndMedicines()) {
            ordersTab_ = buildDoctorsOrderTab();
            cxPageControl1->addTab(ordersTab_, QStringLiteral("Doctors Order"));
            drugsTab_ = buildDrugsTab();
            cxPageControl1->addTab(drugsTab_, QStringLiteral("Drugs and Medicine"));
        }
        // qobject_cast yields null for every page that is not a Cf4Page, so only the CF4 page sets
        // cf4_.
        if (auto* cf4 = qobject_cast<Cf4Page*>(document))
            cf4_ = cf4;
    }
    // Names are given by position only after every tab is added, numbered from 1, for example
    // cxTabSheet1 for the first tab.
    for (int i = 0; i < cxPageControl1->count(); ++i)
        cxPageControl1->widget(i)->setObjectName(QStringLiteral("cxTabSheet%1").arg(i + 1));
    // Connected after the loop, once cf4_ has been found.
    connect(cf4_, &Cf4Page::rulesApplied, this, [this](bool open) { summaryRulesApplied(open); });
}

void Tf_RFA::bindHostControls()
{
    qor::Dataset& rfa = dm_1->qry_RFA;
    qor::BindOptions qorChosen;
    // A new QOR choice runs the close-up handler.
    qorChosen.onChange = [this] { cxDBLookupComboBox1PropertiesCloseUp(); };
    // The combo box is bound to QORID of the summary row and filled from brw_QOR through its ID
    // and NAME fields.
    qor::bind(cxDBLookupComboBox1, rfa, QStringLiteral("QORID"),
              qor::Lookup{&dm_1->brw_QOR, QStringLiteral("ID"), QStringLiteral("NAME")}, qorChosen);
    qor::BindOptions noMedicine;
    noMedicine.onChange = [this] { NOMEDSClick(); };
    // Each box is bound to the summary field named like the box, and any change runs NOMEDSClick.
    for (QCheckBox* category : {OPD, NB, WB})
        qor::bind(category, rfa, category->objectName(), noMedicine);

    // The posting box is not bound: it only starts the posting, and shows the stored state.
    for (auto signal : {&qor::Dataset::currentChanged, &qor::Dataset::rowsReset, &qor::Dataset::stateChanged})
        connect(&rfa, signal, this, [this] { showPostedState(); });
    connect(&rfa, &qor::Dataset::valueChanged, this, [this](const QString& field) {
        // Other field changes are ignored: only the posted flag affects the box.
        if (field == QLatin1String("CF4POSTED"))
            showPostedState();
    });
}

// setChecked does not emit clicked, so refreshing the box never starts a posting.
void Tf_RFA::showPostedState() { CF4POSTED->setChecked(posted()); }

bool Tf_RFA::posted() const { return Cf4Page::posted(); }

// The QOR combo box is disabled however the rules come out; the delete action and the posting box
// follow open.
void Tf_RFA::summaryRulesApplied(bool open)
{
    cxDBLookupComboBox1->setEnabled(false);
    DeleteMeds->setEnabled(open);
    CF4POSTED->setEnabled(open);
}

void Tf_RFA::wireHandlers()
{
    // Every handler goes through guard, the same way the document buttons do.
    connect(cxPageControl1, &QTabWidget::currentChanged, this, guard([this](int index) { tabChanged(index); }));
    connect(cxButton2, &QPushButton::clicked, this, guard([this] { cxButton2Click(); }));
    connect(btnSave, &QPushButton::clicked, this, guard([this] { btnSaveClick(); }));
    connect(cxButton8, &QPushButton::clicked, this, guard([this] {
                // A document that saves with the summary prints as stored: what the user sees
                // is stored first.
                saveShownDocumentWithSummary();
                printDocument(int(report), refid);
            }));
    // clicked fires only on a user click, not on setChecked, so the refreshes in showPostedState
    // and PostExecute do not re-enter the posting.
    connect(CF4POSTED, &QCheckBox::clicked, this, guard([this] { PostExecute(); }));
    connect(btnOverride, &QPushButton::clicked, this, guard([this] { OverrideExecute(); }));
    connect(cxButton10, &QPushButton::clicked, this, guard([this] { UpdateExecute(); }));
    connect(DeleteMeds, &QAction::triggered, this, guard([this] { DeleteMedsClick(); }));
}

// Linear search in table order; a document without a page gives nullptr.
DocumentPage* Tf_RFA::page(Document document) const
{
    for (DocumentPage* p : pages_)
        if (p->def().id == document)
            return p;
    return nullptr;
}

// Indexes follow the document's own tab order, with the orders and medicines tabs appended; an
// unknown document gives an empty list.
QList<int> Tf_RFA::tabsOf(Document document) const
{
    QList<int> tabs;
    DocumentPage* p = page(document);
    if (!p)
        return tabs;
    for (QWidget* tab : p->tabs())
        tabs << cxPageControl1->indexOf(tab);
    if (p->showsOrdersAndMedicines())
        tabs << cxPageControl1->indexOf(ordersTab_) << cxPageControl1->indexOf(drugsTab_);
    return tabs;
}

void Tf_RFA::setPrintCaption(const QString& caption)
{
    cxButton8->setText(caption);
    // Keeps the accessible name in step with the new caption.
    qor::nameControl(cxButton8, caption);
}

void Tf_RFA::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the editor as "&Close" does, asking about unsaved edits first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Accepting stops the key from reaching the parent; Escape with any modifier is passed on
        // unchanged.
        event->accept();
        // A key event comes through no connection, so guarded wraps the call the way guard wraps
        // the button handlers.
        guarded([this] { cxButton2Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}
