/*
 * Builds the non-blocking Users window over dm_1->qry_UserList, with a searchable list shown in
 * four columns. Add appends a row and Edit puts the current row into edit mode; both then go
 * through editInDialog. That method shows the Credentials dialog modally and cancels the row
 * unless it is accepted. On acceptance it saves through saveUser, searches again, moves to the
 * saved user and reports success.
 */
#include "Tf_Users.h"

#include "AccessibleNames.h"
#include "DatasetGrid.h"
#include "Guard.h"
#include "MessageService.h"
#include "ModalService.h"
#include "PatientListColumns.h"
#include "Shell.h"
#include "Tf_UserTemp.h"
#include "UserAdmin.h"
#include "dm1/Tdm_1.h"
#include "dm1/UserActions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

Tf_Users* f_Users = nullptr;

namespace {

// Paints a 16×16 transparent pixmap with a green tick for yes or a red cross for no.
QIcon mark(bool yes)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (yes) {
        QPainterPath tick;
        tick.moveTo(3, 8.5);
        tick.lineTo(6.5, 12);
        tick.lineTo(13, 4);
        p.setPen(QPen(QColor(0x1E, 0x8E, 0x3E), 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(tick);
    } else {
        p.setPen(QPen(QColor(0xD0, 0x2B, 0x2B), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
    }
    return QIcon(pm);
}

QIcon yesMark()
{
    // A function-local static is painted on first use, after the application exists, and every
    // grid cell then reuses it.
    static const QIcon icon = mark(true);
    return icon;
}

QIcon noMark()
{
    static const QIcon icon = mark(false);
    return icon;
}

QVector<qor::GridColumn> userColumns()
{
    const auto centre = Qt::AlignCenter;
    qor::GridColumn login(QStringLiteral("USER NAME"), QStringLiteral("LOGINNAME"));
    login.width = 110;
    // The username footer counts the rows, using the #,##0 pattern, so 1234 users show as 1,234.
    login.footer = {qor::FooterSummary::Kind::Count, QStringLiteral("#,##0")};
    qor::GridColumn name(QStringLiteral("NAME"), QStringLiteral("NAME"));
    name.width = 260;
    qor::GridColumn doctor(QStringLiteral("DOCTOR"), QStringLiteral("ISDOCTOR"), centre);
    doctor.width = 70;
    // The two flags are read differently: ISDOCTOR by truthiness, PHARMACYACCESS only by an exact
    // "Y". A "y", "N" or null therefore shows the cross.
    doctor.image = [](const QVariant& v) { return v.toBool() ? yesMark() : noMark(); };
    qor::GridColumn rx(QStringLiteral("RX ACCESS"), QStringLiteral("PHARMACYACCESS"), centre);
    rx.width = 80;
    rx.image = [](const QVariant& v) { return v.toString() == QLatin1String("Y") ? yesMark() : noMark(); };
    return {login, name, doctor, rx};
}

} // namespace

Tf_Users::Tf_Users(QWidget* parent)
    : QDialog(parent), cxButton3(new QPushButton(QStringLiteral("&Add"), this)),
      cxButton1(new QPushButton(QStringLiteral("&Edit"), this)),
      cxButton2(new QPushButton(QStringLiteral("&Close"), this)), searchLabel(new QLabel(QStringLiteral("Search:"), this)),
      cxButtonEdit1(new QLineEdit(this)), cxGrid1(new qor::DatasetGrid(this))
{
    setObjectName(QStringLiteral("f_Users"));
    setWindowTitle(QStringLiteral("Users"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Non-modal, so the main window stays usable while it is open.
    setModal(false);
    cxButton3->setObjectName(QStringLiteral("cxButton3"));
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButtonEdit1->setObjectName(QStringLiteral("cxButtonEdit1"));
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    for (QPushButton* b : {cxButton3, cxButton1, cxButton2})
        b->setAutoDefault(false);
    searchLabel->setBuddy(cxButtonEdit1);
    cxButtonEdit1Button = cxButtonEdit1->addAction(qor::app::searchIcon(), QLineEdit::TrailingPosition);
    cxButtonEdit1Button->setObjectName(QStringLiteral("cxButtonEdit1Button"));
    cxButtonEdit1Button->setText(QStringLiteral("Search"));
    cxButtonEdit1Button->setToolTip(QStringLiteral("Search"));
    // The search action is shown through a child tool button of the line edit, which is given the
    // same accessible name.
    for (QToolButton* b : cxButtonEdit1->findChildren<QToolButton*>())
        qor::nameControl(b, QStringLiteral("Search"));

    cxGrid1->setDataset(dm_1->qry_UserList, userColumns());
    cxGrid1->setEmptyText(QStringLiteral("No Display To Display"));
    QTableView* view = cxGrid1->view();
    view->setObjectName(QStringLiteral("cxGrid1DBTableView1"));
    // Rows keep the order the query returns; header clicks do not re-sort.
    view->setSortingEnabled(false);
    qor::nameControl(view, QStringLiteral("Users"));

    auto* top = new QHBoxLayout;
    top->addWidget(cxButton3);
    top->addWidget(cxButton1);
    top->addWidget(cxButton2);
    top->addStretch();
    top->addWidget(searchLabel);
    top->addWidget(cxButtonEdit1);
    cxButtonEdit1->setMinimumWidth(190);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(cxGrid1, 1);
    // Seven users and the footer without scrolling, at the font the windows use.
    setFixedSize(kWidth, kHeight);

    connect(cxButton3, &QPushButton::clicked, this, qor::guard([this] { cxButton3Click(); }));
    connect(cxButton1, &QPushButton::clicked, this, qor::guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, qor::guard([this] { cxButton2Click(); }));
    // A double-click on a row takes the same path as Edit, including its empty-list guard.
    connect(cxGrid1, &qor::DatasetGrid::rowDoubleClicked, this, qor::guard([this] { cxButton1Click(); }));
    // Only the search button searches; Enter in the box does nothing.
    connect(cxButtonEdit1Button, &QAction::triggered, this, qor::guard([this] { search(); }));
    qor::nameControls(this);
}

void Tf_Users::search()
{
    // The user list is queried again from the box's current text; an empty box is passed as it is.
    qor::app::searchUsers(*dm_1, cxButtonEdit1->text());
}

void Tf_Users::cxButton3Click()
{
    // The new row is appended first so the dialog's bound fields write into it. An id of 0 marks
    // it as new.
    dm_1->qry_UserList.append();
    editInDialog(0);
}

void Tf_Users::cxButton1Click()
{
    qor::Query& users = dm_1->qry_UserList;
    // Editing an empty list would start a new row; there is nobody to edit.
    if (!users.isOpen() || users.isEmpty() || users.recNo() < 0)
        return;
    // The ID is read before edit(). Being above 0, it later chooses "Updated" over "Saved" and the
    // "unchanged" password placeholder.
    const qint64 id = users.value(QStringLiteral("ID")).toLongLong();
    users.edit();
    editInDialog(id);
}

void Tf_Users::cxButton2Click()
{
    close();
}

void Tf_Users::editInDialog(qint64 userId)
{
    qor::Query& users = dm_1->qry_UserList;
    f_UserTemp->prepare(userId);
    // Any result other than Accepted, including the title-bar close, cancels the append or edit,
    // so the row's changes are dropped.
    if (qor::showModal(*f_UserTemp) != QDialog::Accepted) {
        users.cancel();
        return;
    }
    // The signed-in user's id and the typed password go to saveUser; the returned ID is used to
    // find the row again.
    const qint64 saved = qor::dm1::saveUser(*dm_1, qor::shell()->userid(), f_UserTemp->typedPassword());
    search();
    // The search runs again with the box's current text, then the cursor moves to the row whose ID
    // equals the saved one.
    users.locate(QStringLiteral("ID"), saved);
    qor::messages().information(userId > 0 ? QStringLiteral("Updated successfully") : QStringLiteral("Saved successfully"));
}
