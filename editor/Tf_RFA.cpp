#include "Tf_RFA.h"

#include "AccessibleNames.h"
#include "Binding.h"
#include "Guard.h"
#include "PrintHook.h"
#include "documents/Pages.h"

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

Tf_RFA* f_RFA = nullptr;

using qor::guard;
using qor::guarded;

namespace {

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

QPushButton* button(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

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
    cxPageControl1 = new QTabWidget(this);
    cxPageControl1->setObjectName(QStringLiteral("cxPageControl1"));
    middle->addWidget(cxPageControl1, 1);
    outer->addLayout(middle, 1);
    outer->addWidget(buildBottomPanel());

    buildPages();
    bindClinicalControls();
    wireHandlers();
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
    big.setPointSizeF(big.pointSizeF() * 1.3);
    lblPatient->setFont(big);
    lblPatient->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblAdmittedCaption = label(QStringLiteral("ADMITTED"), panel, true);
    lblAdmitted = label(QString(), panel);
    lblAdmitted->setObjectName(QStringLiteral("lblAdmitted"));
    lblDischargedCaption = label(QStringLiteral("DISCHARGED"), panel, true);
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
    cxButton15 = button("cxButton15", QStringLiteral("CF4"), column);
    cxButton16 = button("cxButton16", QStringLiteral("Discharge Summary"), column);
    cxButton17 = button("cxButton17", QStringLiteral("Medical Abstract "), column);
    cxButton18 = button("cxButton18", QStringLiteral("Patient's Clinical Record"), column);
    cxButton19 = button("cxButton19", QStringLiteral("OB History and PE"), column);
    cxButton12 = button("cxButton12", QStringLiteral("CF3"), column);
    cxButton14 = button("cxButton14", QStringLiteral("Refferal"), column);
    ReferralMenu = new QMenu(cxButton14);
    ReferralMenu->setObjectName(QStringLiteral("ReferralMenu"));
    REFFERALLETTER1 = ReferralMenu->addAction(QStringLiteral("Refferal Letter"));
    REFFERALLETTER1->setObjectName(QStringLiteral("REFFERALLETTER1"));
    REFFERALFORM1 = ReferralMenu->addAction(QStringLiteral("Refferal Form"));
    REFFERALFORM1->setObjectName(QStringLiteral("REFFERALFORM1"));
    cxButton14->setMenu(ReferralMenu);
    btnName = {cxButton15, cxButton16, cxButton17, cxButton18, cxButton19, cxButton12, cxButton14};
    // The selected document's button is drawn bold; the column is as wide as the widest bold
    // caption, so it does not change width from one document to the next.
    int widest = 180;
    for (QPushButton* b : btnName) {
        QFont bold = b->font();
        bold.setBold(true);
        const int padding = b->sizeHint().width() - b->fontMetrics().horizontalAdvance(b->text());
        widest = qMax(widest, QFontMetrics(bold).horizontalAdvance(b->text()) + padding + 8);
    }
    for (QPushButton* b : btnName) {
        b->setMinimumHeight(40);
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
    for (QPushButton* b : {cxButton8, cxButton2, btnSave}) {
        b->setMinimumSize(150, 34);
        layout->addWidget(b);
    }
    return panel;
}

void Tf_RFA::buildPages()
{
    const QString captions[15] = {
        QStringLiteral("Reason for Admission"),
        QStringLiteral("Pertinent Signs and Symptoms / ROS"),
        QStringLiteral("Physical Examination A"),
        QStringLiteral("Physical Examination B"),
        QStringLiteral("Doctors Order"),
        QStringLiteral("Drugs and Medicine"),
        QStringLiteral("Discharge Summary"),
        QStringLiteral("OB History and Physical Examination"),
        QStringLiteral("Medical Abstract"),
        QStringLiteral("Patient's Clinical Record I"),
        QStringLiteral("Patient's Clinical Record II"),
        QStringLiteral("Prenatal Consultation"),
        QStringLiteral("Delivery Outcome && Postpartum Care"),
        QStringLiteral("Refferal Form"),
        QStringLiteral("Refferal Letter"),
    };
    pgDisSum = new DischargeSummaryPage(this);
    pgOB = new ObHistoryPage(this);
    pgMedAbs = new MedicalAbstractPage(this);
    pgPCR = new ClinicalRecordPage(this);
    pgCF3 = new Cf3Page(this);
    pgRefForm = new ReferralFormPage(this);
    pgRefLetter = new ReferralLetterPage(this);
    pnlDiagnosis = pgRefForm->pnlDiagnosis;
    pages_ = {pgDisSum, pgMedAbs, pgPCR, pgOB, pgCF3, pgRefForm, pgRefLetter};
    QWidget* pages[15] = {
        buildReasonForAdmissionTab(),
        buildSignsAndSymptomsTab(),
        buildPhysicalExamTab(2),
        buildPhysicalExamTab(3),
        buildDoctorsOrderTab(),
        buildDrugsTab(),
        nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    // Each document's tabs sit where its row of the document table puts them.
    for (DocumentPage* document : pages_)
        for (int i = 0; i < document->tabs().size(); ++i)
            pages[document->def().tabs.at(i)] = document->tabs().at(i);
    for (int i = 0; i < 15; ++i) {
        pages[i]->setObjectName(QStringLiteral("cxTabSheet%1").arg(i + 1));
        cxPageControl1->addTab(pages[i], captions[i]);
    }
}

void Tf_RFA::wireHandlers()
{
    connect(cxPageControl1, &QTabWidget::currentChanged, this, guard([this](int index) { tabChanged(index); }));
    connect(cxButton15, &QPushButton::clicked, this, guard([this] { cxButton15Click(); }));
    connect(cxButton16, &QPushButton::clicked, this, guard([this] { cxButton16Click(); }));
    connect(cxButton17, &QPushButton::clicked, this, guard([this] { cxButton17Click(); }));
    connect(cxButton18, &QPushButton::clicked, this, guard([this] { cxButton18Click(); }));
    connect(cxButton19, &QPushButton::clicked, this, guard([this] { cxButton19Click(); }));
    connect(cxButton12, &QPushButton::clicked, this, guard([this] { cxButton12Click(); }));
    connect(REFFERALFORM1, &QAction::triggered, this, guard([this] { REFFERALFORM1Click(); }));
    connect(REFFERALLETTER1, &QAction::triggered, this, guard([this] { REFFERALLETTER1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, guard([this] { cxButton2Click(); }));
    connect(btnSave, &QPushButton::clicked, this, guard([this] { btnSaveClick(); }));
    connect(cxButton8, &QPushButton::clicked, this, guard([this] {
                // The letter prints as stored: what the user sees is stored first.
                if (report == 8)
                    saveShownReferral();
                printDocument(report, refid);
            }));
    connect(CF4POSTED, &QCheckBox::clicked, this, guard([this] { PostExecute(); }));
    connect(btnOverride, &QPushButton::clicked, this, guard([this] { OverrideExecute(); }));
    connect(cxButton10, &QPushButton::clicked, this, guard([this] {
                UpdateExecute();
            }));
    connect(DeleteMeds, &QAction::triggered, this, guard([this] { DeleteMedsClick(); }));
}

DocumentPage* Tf_RFA::page(int document) const
{
    for (DocumentPage* p : pages_)
        if (p->def().number() == document)
            return p;
    return nullptr;
}

void Tf_RFA::setPrintCaption(const QString& caption)
{
    cxButton8->setText(caption);
    qor::nameControl(cxButton8, caption);
}

void Tf_RFA::keyPressEvent(QKeyEvent* event)
{
    // Escape leaves the editor as "&Close" does, asking about unsaved edits first.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        guarded([this] { cxButton2Click(); });
        return;
    }
    QWidget::keyPressEvent(event);
}
