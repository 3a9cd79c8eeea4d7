/*
 * Builds and runs the main patient-list window: a filter row, a grid bound to dm_1->brw_IpdList, a
 * legend with counters and Auto-Refresh, and a status bar showing the user. Construction order
 * matters: FormCreate sets the colour styles that buildList and buildLegendPanel read, and
 * buildTimersAndActions creates the Unpost action that buildMenus forwards to. The first show
 * defers FormShow until the event loop runs. Tf_Login delivers the user through setSession, which
 * enables or closes features by the user's rights. Logging off clears the screen and asks for a
 * new sign-in, and Terminate stops the timers and queues the application's quit.
 */
#include "Tf_Main.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "Guard.h"
#include "KeyFilters.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PatientListColumns.h"
#include "TextInputPolicy.h"
#include "Tf_Login.h"
#include "Tf_RFA.h"
#include "WorkstationAddress.h"
#include "dm1/Tdm_1.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

// Shared instance; Tf_Login calls setSession and Terminate through it.
Tf_Main* f_Main = nullptr;

namespace {

// Returns a 16 by 16 square filled with the colour, used as a legend key.
QLabel* swatch(const QColor& colour, QWidget* parent)
{
    auto* s = new QLabel(parent);
    s->setFixedSize(16, 16);
    // QColor::name() gives the #rrggbb form the style sheet expects.
    s->setStyleSheet(QStringLiteral("background: %1; border: 1px solid #8796a8;").arg(colour.name()));
    return s;
}

} // namespace

Tf_Main::Tf_Main(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("f_Main"));
    setWindowTitle(QStringLiteral("QOR - CF4 V2.02"));
    // Must come before buildList and buildLegendPanel, which read AGreenStyle and AYellowStyle.
    FormCreate();
    // Must come before buildMenus, which forwards Unpost1 to the Unpost action created here.
    buildTimersAndActions();
    buildMenus();
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 8, 8, 6);
    layout->setSpacing(6);
    setCentralWidget(central);
    buildFilterPanel();
    buildList();
    buildLegendPanel();
    layout->addWidget(Panel1);
    // Stretch factor 1: the grid takes all the spare height, the two panels only what they need.
    layout->addWidget(cxGrid1, 1);
    layout->addWidget(Panel2);
    buildStatusBar();
    qor::nameControls(this);
    resize(1280, 760);
    // The window registers itself as the shell; the destructor undoes this.
    qor::setShell(this);
}

Tf_Main::~Tf_Main()
{
    // Cleared only while this window is still the registered one, so a later registration is left
    // alone.
    if (qor::shell() == this)
        qor::setShell(nullptr);
}

void Tf_Main::FormCreate()
{
    AGreenStyle.background = QColor(0, 128, 0);
    AGreenStyle.foreground = Qt::white; // black on this green is hard to read
    AYellowStyle.background = QColor(255, 255, 0);
}

void Tf_Main::buildTimersAndActions()
{
    tmr_Refresh = new QTimer(this);
    tmr_Refresh->setObjectName(QStringLiteral("tmr_Refresh"));
    // QTimer intervals are in milliseconds: 20 seconds here.
    tmr_Refresh->setInterval(20000);
    tmr_Update = new QTimer(this);
    tmr_Update->setObjectName(QStringLiteral("tmr_Update"));
    // 1,000,000 ms, about 16.7 minutes; neither timer is started in this constructor.
    tmr_Update->setInterval(1000000);
    connect(tmr_Refresh, &QTimer::timeout, this, qor::guard([this] { tmr_RefreshTimer(); }));
    connect(tmr_Update, &QTimer::timeout, this, qor::guard([this] { tmr_UpdateTimer(); }));
    buildUpdateNotice();

    ViewPat = new QAction(QStringLiteral("&View Patient"), this);
    ViewPat->setObjectName(QStringLiteral("ViewPat"));
    Unpost = new QAction(QStringLiteral("Unpost"), this);
    Unpost->setObjectName(QStringLiteral("Unpost"));
    // Added to the window so they act at window level; the menu and popup reach Unpost through
    // Unpost1.
    addAction(ViewPat);
    addAction(Unpost);
    connect(ViewPat, &QAction::triggered, this, qor::guard([this] { ViewPatExecute(); }));
    connect(Unpost, &QAction::triggered, this, qor::guard([this] { UnpostExecute(); }));
}

void Tf_Main::buildMenus()
{
    // Alt+M and Alt+S open the menus: the keyboard reaches every item.
    QMenu* menu = menuBar()->addMenu(QStringLiteral("&Menu"));
    Unpost1 = new QAction(QStringLiteral("Unpost"), this);
    Unpost1->setObjectName(QStringLiteral("Unpost1"));
    // The popup's item in the Menu as well, so that the keyboard reaches it.
    Unpost1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    Unpost1->setEnabled(false); // until a user who may unpost signs in
    menu->addAction(Unpost1);
    menu->addSeparator();
    Logoff1 = menu->addAction(QStringLiteral("Log off"));
    Logoff1->setObjectName(QStringLiteral("Logoff1"));
    menu->addSeparator();
    ExitApplication1 = menu->addAction(QStringLiteral("Exit Application"));
    ExitApplication1->setObjectName(QStringLiteral("ExitApplication1"));
    QMenu* settings = menuBar()->addMenu(QStringLiteral("&Settings"));
    Users1 = settings->addAction(QStringLiteral("Users"));
    Users1->setObjectName(QStringLiteral("Users1"));
    Users1->setEnabled(false); // until an administrator signs in
    SystemUpdate1 = settings->addAction(QStringLiteral("System Update"));
    SystemUpdate1->setObjectName(QStringLiteral("SystemUpdate1"));
    connect(Logoff1, &QAction::triggered, this, qor::guard([this] { Logoff1Click(); }));
    connect(ExitApplication1, &QAction::triggered, this, qor::guard([this] { ExitApplication1Click(); }));
    connect(Users1, &QAction::triggered, this, qor::guard([this] { Users1Click(); }));
    connect(SystemUpdate1, &QAction::triggered, this, qor::guard([this] { SystemUpdate1Click(); }));

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(Unpost1);
    // One handler for both entry points: the Menu item and the popup item are the same Unpost1,
    // and it triggers Unpost, which runs UnpostExecute.
    connect(Unpost1, &QAction::triggered, Unpost, &QAction::trigger);
}

void Tf_Main::buildFilterPanel()
{
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(10, 8, 10, 8);
    row->setSpacing(8);

    auto label = [this](const QString& text, QWidget* buddy) {
        auto* l = new QLabel(text, Panel1);
        l->setBuddy(buddy);
        return l;
    };
    auto dateEdit = [this](const char* name) {
        auto* d = new QDateEdit(Panel1);
        d->setObjectName(QLatin1String(name));
        d->setCalendarPopup(true);
        // Dates appear as month/day/four-digit year, for example 03/07/2024.
        d->setDisplayFormat(QStringLiteral("MM/dd/yyyy"));
        d->setMinimumWidth(120);
        return d;
    };
    cxDateEdit1 = dateEdit("cxDateEdit1");
    cxDateEdit2 = dateEdit("cxDateEdit2");
    // Tab leaves a date box in one press; the arrow keys move between its parts.
    qor::tabLeavesAtOnce(cxDateEdit1);
    qor::tabLeavesAtOnce(cxDateEdit2);

    cxComboBox1 = new QComboBox(Panel1);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->addItems({QStringLiteral("LASTNAME"), QStringLiteral("FIRSTNAME"), QStringLiteral("HOSPNO")});
    cxComboBox1->setMinimumWidth(120);

    cxButtonEdit2 = new QLineEdit(Panel1);
    cxButtonEdit2->setObjectName(QStringLiteral("cxButtonEdit2"));
    cxButtonEdit2->setMinimumWidth(240);
    cxButtonEdit2->setClearButtonEnabled(false);
    // Every inserted piece of text is upper-cased, so typing "smith" shows "SMITH".
    qor::TextInputPolicy::of(cxButtonEdit2)->add(qor::TextInputPolicy::Shape,
                                                  [](const QString&, const QString& inserted) { return inserted.toUpper(); });
    cxButtonEdit2Button = cxButtonEdit2->addAction(qor::app::searchIcon(),
                                                   QLineEdit::TrailingPosition);
    cxButtonEdit2Button->setObjectName(QStringLiteral("cxButtonEdit2Button"));
    cxButtonEdit2Button->setText(QStringLiteral("Search"));
    cxButtonEdit2Button->setToolTip(QStringLiteral("Search"));
    // The trailing action appears as a QToolButton child of the line edit; naming it gives that
    // button the same "Search" name.
    for (QToolButton* b : cxButtonEdit2->findChildren<QToolButton*>())
        qor::nameControl(b, QStringLiteral("Search"));
    cxButtonEdit2->installEventFilter(this);
    connect(cxButtonEdit2, &QLineEdit::returnPressed, this,
            qor::guard([this] { search(cxButtonEdit2->text()); }));
    connect(cxButtonEdit2Button, &QAction::triggered, this,
            qor::guard([this] { cxButtonEdit2PropertiesButtonClick(); }));

    auto* statusBox = new QFrame(Panel1);
    statusBox->setObjectName(QStringLiteral("cxRadioGroup1"));
    auto* statusRow = new QHBoxLayout(statusBox);
    statusRow->setContentsMargins(6, 0, 6, 0);
    rbAdmitted = new QRadioButton(QStringLiteral("Admitted"), statusBox);
    rbAdmitted->setObjectName(QStringLiteral("rbAdmitted"));
    rbDischarged = new QRadioButton(QStringLiteral("Discharged"), statusBox);
    rbDischarged->setObjectName(QStringLiteral("rbDischarged"));
    cxRadioGroup1 = new QButtonGroup(this);
    // Ids 0 and 1 identify Admitted and Discharged in the group's signals.
    cxRadioGroup1->addButton(rbAdmitted, 0);
    cxRadioGroup1->addButton(rbDischarged, 1);
    rbAdmitted->setChecked(true);
    statusRow->addWidget(rbAdmitted);
    statusRow->addWidget(rbDischarged);
    rbAdmitted->installEventFilter(this);
    rbDischarged->installEventFilter(this);
    // A change of the filters searches at once (a click or an arrow key; setting them in code
    // does not). The search runs off the window and a newer one replaces one still running.
    connect(cxRadioGroup1, &QButtonGroup::idClicked, this, qor::guard([this] { filtersChanged(); }));
    // idToggled also fires when code changes the check, so the date caption follows every change,
    // not only clicks.
    connect(cxRadioGroup1, &QButtonGroup::idToggled, this, [this] { showDateCaption(); });
    for (QDateEdit* d : {cxDateEdit1, cxDateEdit2})
        connect(d, &QDateEdit::dateChanged, this, qor::guard([this] { filtersChanged(); }));

    noteLabel = new QLabel(QStringLiteral("Note: Double click to view patient"), Panel1);
    noteLabel->setObjectName(QStringLiteral("noteLabel"));
    noteLabel->setStyleSheet(QStringLiteral("color: #c0392b; font-weight: bold;"));

    // The caption is kept so showDateCaption can change its text when the status choice changes.
    dateCaption_ = label(QStringLiteral("Date Admitted"), cxDateEdit1);
    dateCaption_->setObjectName(QStringLiteral("dateCaption"));
    row->addWidget(dateCaption_);
    row->addWidget(cxDateEdit1);
    row->addWidget(label(QStringLiteral("to"), cxDateEdit2));
    row->addWidget(cxDateEdit2);
    row->addSpacing(14);
    row->addWidget(label(QStringLiteral("Filter"), cxComboBox1));
    row->addWidget(cxComboBox1);
    row->addSpacing(14);
    row->addWidget(label(QStringLiteral("Search"), cxButtonEdit2));
    row->addWidget(cxButtonEdit2);
    row->addSpacing(14);
    row->addWidget(statusBox);
    row->addStretch(1);
    row->addWidget(noteLabel);
}

void Tf_Main::buildList()
{
    cxGrid1 = new qor::DatasetGrid(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The column setup takes the two styles set in FormCreate.
    cxGrid1->setDataset(dm_1->brw_IpdList, qor::app::patientListColumns(AGreenStyle, AYellowStyle));
    QTableView* view = cxGrid1->view();
    view->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    view->setAlternatingRowColors(true);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    // The list has no caption on screen; the window's note names what it is for.
    qor::nameControl(view, QStringLiteral("Patient list"));
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& at) { PopupMenu1->popup(view->viewport()->mapToGlobal(at)); });
    // Straight to the handler, not through the action: while the editor is open the action is
    // disabled, and a double-click then brings the editor to the front.
    connect(cxGrid1, &qor::DatasetGrid::rowDoubleClicked, this, qor::guard([this] { ViewPatExecute(); }));
    // Tab goes on to the next control, as everywhere else; Enter opens the row.
    view->setTabKeyNavigation(false);
    // The filter turns Enter on a row into opening it; with tab navigation off, Tab leaves the
    // grid.
    view->installEventFilter(this);
}

void Tf_Main::buildLegendPanel()
{
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(10, 6, 10, 6);
    row->setSpacing(6);
    auto* legend = new QLabel(QStringLiteral("LEGEND:"), Panel2);
    QFont bold = legend->font();
    bold.setBold(true);
    legend->setFont(bold);
    // Each counter label is at least 90 pixels wide, so changing counts do not shift the row.
    auto counter = [this](const char* name) {
        auto* l = new QLabel(Panel2);
        l->setObjectName(QLatin1String(name));
        l->setMinimumWidth(90);
        return l;
    };
    cxLabel6 = counter("cxLabel6");
    cxLabel5 = counter("cxLabel5");
    cxLabel7 = counter("cxLabel7");
    cxCheckBox1 = new QCheckBox(QStringLiteral("Auto-Refresh"), Panel2);
    cxCheckBox1->setObjectName(QStringLiteral("cxCheckBox1"));
    connect(cxCheckBox1, &QCheckBox::toggled, this, qor::guard([this] { cxCheckBox1Click(); }));

    row->addWidget(legend);
    row->addSpacing(6);
    // Pairs in order: the empty colour with cxLabel6, yellow with cxLabel5, green with cxLabel7.
    row->addWidget(swatch(qor::app::emptySwatchColour(), Panel2));
    row->addWidget(cxLabel6);
    row->addWidget(swatch(AYellowStyle.background, Panel2));
    row->addWidget(cxLabel5);
    row->addWidget(swatch(AGreenStyle.background, Panel2));
    row->addWidget(cxLabel7);
    row->addStretch(1);
    row->addWidget(cxCheckBox1);
    // Fills the counters once at start-up so the labels are not blank.
    showLegend();
}

void Tf_Main::buildStatusBar()
{
    dxRibbonStatusBar1 = new QStatusBar(this);
    dxRibbonStatusBar1->setObjectName(QStringLiteral("dxRibbonStatusBar1"));
    dxRibbonStatusBar1->setSizeGripEnabled(false);
    statusPanel0 = new QLabel(QStringLiteral("Patient's Clinical Summary"), dxRibbonStatusBar1);
    statusPanel1 = new QLabel(dxRibbonStatusBar1);
    statusPanel0->setObjectName(QStringLiteral("statusPanel0"));
    statusPanel1->setObjectName(QStringLiteral("statusPanel1"));
    statusPanel0->setContentsMargins(6, 2, 6, 2);
    statusPanel1->setContentsMargins(6, 2, 6, 2);
    // Stretch 1 and 2: the user panel gets twice the spare width of the summary panel.
    dxRibbonStatusBar1->addWidget(statusPanel0, 1);
    dxRibbonStatusBar1->addWidget(statusPanel1, 2);
    setStatusBar(dxRibbonStatusBar1);
}

QString Tf_Main::GetIPAddress() const
{
    return qor::app::workstationIPv4Address();
}

void Tf_Main::setSession(const qor::Session& session)
{
    // The workstation address is always replaced with this machine's address, whatever the caller
    // passed.
    session_ = session;
    session_.workstation = GetIPAddress();
    statusPanel1->setText(QStringLiteral("User : ") + session_.userName);
    Users1->setEnabled(session_.administrator);
    // A user without administrator rights loses any user administration window left open by the
    // previous user.
    if (!session_.administrator)
        closeUserAdministration();
    // Reapplies the editor state so the unpost items match the new user's rights.
    setEditorOpen(editorOpen_); // the unpost items
    // Users with pharmacy access get System Update disabled; all others get it enabled.
    SystemUpdate1->setEnabled(!session_.pharmacyAccess);
}

void Tf_Main::Terminate()
{
    // Logoff1Click reads this flag to skip the search when the sign-in ended the program.
    terminating_ = true;
    tmr_Refresh->stop();
    tmr_Update->stop();
    // Queued, so the running handler finishes first, as the rest of start-up must.
    QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

bool Tf_Main::showLogin(const QString& purpose)
{
    f_Login->setPurpose(purpose);
    // The purpose is cleared afterwards, so the next ordinary sign-in shows the usual layout and
    // size.
    const bool signedIn = qor::showModal(*f_Login) == QDialog::Accepted;
    f_Login->setPurpose(QString());
    return signedIn;
}

bool Tf_Main::closeEditor()
{
    // No editor, or a hidden one, needs no closing and counts as closed.
    if (!f_RFA || !f_RFA->isVisible())
        return true;
    // close() returns false when the editor refuses, for example after Cancel in its own prompt.
    return f_RFA->close();
}

void Tf_Main::Logoff1Click()
{
    // The next user must not inherit the open summary; Cancel there keeps this user signed in.
    if (!closeEditor())
        return;
    // Order matters: the editor closes first, the screen is blanked, then the sign-in; a failed
    // sign-in calls Terminate, which sets terminating_.
    signOffScreen();
    showLogin();
    if (!terminating_)
        search(QString());
}

void Tf_Main::signOffScreen()
{
    // A shared ward computer: whoever comes next sees no patient, no search and no name
    // until someone signs in. A search still under way finds the list replaced and is dropped.
    tmr_Refresh->stop();
    hospid = 0;
    closeUserAdministration();
    dm_1->tb_TempID.emptyTable();
    dm_1->brw_IpdList.close();
    // The counters are zeroed before showLegend, so the legend shows zeros rather than the
    // previous user's numbers.
    dm_1->posted = dm_1->draft = dm_1->empty = 0;
    showLegend();
    cxButtonEdit2->clear();
    statusPanel1->clear();
}

void Tf_Main::ExitApplication1Click()
{
    if (!qor::messages().confirm(QStringLiteral("Do you want to exit application?")))
        return;
    // Terminate runs only if the editor also agrees to close.
    if (closeEditor())
        Terminate();
}

void Tf_Main::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Once started_ is set, later shows skip the deferred start-up.
    if (started_)
        return;
    // After the window is up and the event loop runs, so the sign-in dialog sits on top.
    QTimer::singleShot(0, this, qor::guard([this] { FormShow(); }));
}

void Tf_Main::closeEvent(QCloseEvent* event)
{
    // The editor's own close decides first; Cancel there keeps the program open.
    bool closed = false;
    // Either a failure inside the guarded call or the editor's refusal keeps the window open.
    if (!qor::guardedInEvent([&] { closed = closeEditor(); }) || !closed) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
    // Terminate runs only when the base handler left the close accepted.
    if (event->isAccepted())
        Terminate();
}

bool Tf_Main::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cxGrid1->view() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Enter on a row opens it, as a double-click does.
            const QModelIndex current = cxGrid1->view()->currentIndex();
            if (current.isValid())
                qor::guarded([this] { ViewPatExecute(); });
            // Enter is consumed even with no current row, so the view never acts on it.
            return true;
        }
    }
    if ((watched == rbAdmitted || watched == rbDischarged) && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right) {
            // Two choices: every arrow goes to the other one and picks it, as a click does.
            QRadioButton* other = watched == rbAdmitted ? rbDischarged : rbAdmitted;
            // Focus moves first so the picked button is the focused one, as after a click.
            other->setFocus(Qt::TabFocusReason);
            // click() emits idClicked, so filtersChanged runs the search; Down on Admitted picks
            // Discharged, for example.
            other->click();
            return true;
        }
    }
    if (watched == cxButtonEdit2 && event->type() == QEvent::MouseButtonRelease)
        QTimer::singleShot(0, cxButtonEdit2, &QLineEdit::selectAll);
    return QMainWindow::eventFilter(watched, event);
}
