/*
 * Builds the Credentials dialog, whose fields are bound to the current row of dm_1->qry_UserList.
 * The password box is the exception: it is filled only by typing and read through typedPassword().
 * Call prepare() before each showing to reset the password box and to record which user is edited.
 * Save commits pending edits, asks checkCredentials about the sign-in name and typed password, and
 * accepts only when nothing is refused. Writing the row is left to the caller.
 */
#include "Tf_UserTemp.h"

#include "AccessibleNames.h"
#include "Binding.h"
#include "Guard.h"
#include "MessageService.h"
#include "UserAdmin.h"
#include "dm1/Tdm_1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

Tf_UserTemp* f_UserTemp = nullptr;

Tf_UserTemp::Tf_UserTemp(QWidget* parent)
    : QDialog(parent), cxDBTextEdit1(new QLineEdit(this)), cxDBTextEdit2(new QLineEdit(this)),
      cxButton1(new QToolButton(this)), cxDBTextEdit3(new QLineEdit(this)), cxDBLookupComboBox1(new QComboBox(this)),
      cxDBCheckBox1(new QCheckBox(QStringLiteral("Pharmacy Access"), this)),
      cxDBCheckBox2(new QCheckBox(QStringLiteral("Post Record"), this)),
      cxButton2(new QPushButton(QStringLiteral("&Close"), this)), cxButton3(new QPushButton(QStringLiteral("&Save"), this))
{
    setObjectName(QStringLiteral("f_UserTemp"));
    setWindowTitle(QStringLiteral("Credentials"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    // Each widget gets its object name from a pair, so names and pointers stay listed side by
    // side.
    for (auto [w, name] : {std::pair<QWidget*, const char*>{cxDBTextEdit1, "cxDBTextEdit1"},
                           {cxDBTextEdit2, "cxDBTextEdit2"}, {cxButton1, "cxButton1"},
                           {cxDBTextEdit3, "cxDBTextEdit3"}, {cxDBLookupComboBox1, "cxDBLookupComboBox1"},
                           {cxDBCheckBox1, "cxDBCheckBox1"}, {cxDBCheckBox2, "cxDBCheckBox2"},
                           {cxButton2, "cxButton2"}, {cxButton3, "cxButton3"}})
        w->setObjectName(QLatin1String(name));

    qor::Dataset& users = dm_1->qry_UserList;
    // Longer names are refused with a message on saving rather than cut short while typing.
    qor::bind(cxDBTextEdit1, users, QStringLiteral("LOGINNAME"), {true, 0, {}, {}});
    qor::bind(cxDBTextEdit3, users, QStringLiteral("NAME"), {true, -1, {}, {}});
    qor::bind(cxDBLookupComboBox1, users, QStringLiteral("PFID"),
              {&dm_1->brw_Physicians, QStringLiteral("ID"), QStringLiteral("NAME")});
    qor::bind(cxDBCheckBox1, users, QStringLiteral("PHARMACYACCESS"));
    qor::bind(cxDBCheckBox2, users, QStringLiteral("UNPOSTQOR"));
    // Not bound: the box never shows a stored password, only what is typed here, and it is
    // written by the save.
    cxDBTextEdit2->setEchoMode(QLineEdit::Password);
    cxButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    cxButton1->setToolTip(QStringLiteral("Show password"));
    cxButton1->setCheckable(true);
    qor::nameControl(cxButton1, QStringLiteral("Show password"));

    // Each label gets its field as buddy, so a label mnemonic or a screen reader leads to that
    // field.
    auto label = [this](const char* text, QWidget* buddy) {
        auto* l = new QLabel(QLatin1String(text), this);
        l->setBuddy(buddy);
        return l;
    };
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    grid->addWidget(label("Username :", cxDBTextEdit1), 0, 0);
    // The username spans columns 1 and 2 so it lines up with the password box plus its show button
    // on the row below.
    grid->addWidget(cxDBTextEdit1, 0, 1, 1, 2);
    grid->addWidget(label("Password  :", cxDBTextEdit2), 1, 0);
    grid->addWidget(cxDBTextEdit2, 1, 1);
    grid->addWidget(cxButton1, 1, 2);
    grid->addWidget(label("Name        :", cxDBTextEdit3), 2, 0);
    grid->addWidget(cxDBTextEdit3, 2, 1, 1, 2);
    grid->addWidget(label("Physician :", cxDBLookupComboBox1), 3, 0);
    grid->addWidget(cxDBLookupComboBox1, 3, 1, 1, 2);
    auto* rights = new QHBoxLayout;
    rights->addWidget(cxDBCheckBox1);
    rights->addSpacing(16);
    rights->addWidget(cxDBCheckBox2);
    rights->addStretch();
    grid->addLayout(rights, 4, 1, 1, 2);
    grid->setColumnStretch(1, 1);

    auto* bottom = new QFrame(this);
    bottom->setObjectName(QStringLiteral("bottomPanel"));
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setContentsMargins(0, 4, 0, 0);
    buttons->addStretch();
    buttons->addWidget(cxButton2);
    buttons->addWidget(cxButton3);
    // With autoDefault off, Enter in a field presses neither Save nor Close.
    cxButton2->setAutoDefault(false);
    cxButton3->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 10, 12, 8);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addWidget(bottom);
    setFixedSize(380, 187);

    connect(cxButton1, &QToolButton::clicked, this, qor::guard([this] { cxButton1Click(); }));
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxButton3, &QPushButton::clicked, this, qor::guard([this] { cxButton3Click(); }));
    qor::nameControls(this);
}

void Tf_UserTemp::prepare(qint64 userId)
{
    // Kept for the save check. The Users window passes 0 for a row it has just added and the row's
    // ID when editing.
    userId_ = userId;
    cxDBTextEdit2->clear();
    // "unchanged" is shown only for an existing user (id above 0), where an empty box keeps the
    // stored password. A new user gets no placeholder.
    cxDBTextEdit2->setPlaceholderText(userId > 0 ? QStringLiteral("unchanged") : QString());
    // The mode and the toggle are reset so a password revealed during the last showing starts
    // masked again.
    cxDBTextEdit2->setEchoMode(QLineEdit::Password);
    cxButton1->setChecked(false);
    cxButton1->setToolTip(QStringLiteral("Show password"));
    cxDBTextEdit1->setFocus();
}

QString Tf_UserTemp::typedPassword() const
{
    return cxDBTextEdit2->text();
}

void Tf_UserTemp::cxButton1Click()
{
    // The toggle follows the box's echo mode rather than its own checked state, then sets checked
    // to match. Example: masked → Normal, checked, tooltip "Hide password".
    const bool masked = cxDBTextEdit2->echoMode() == QLineEdit::Password;
    cxDBTextEdit2->setEchoMode(masked ? QLineEdit::Normal : QLineEdit::Password);
    cxButton1->setChecked(masked);
    cxButton1->setToolTip(masked ? QStringLiteral("Hide password") : QStringLiteral("Show password"));
}

void Tf_UserTemp::cxButton3Click()
{
    // Runs before LOGINNAME is read from the row, so the check sees the row after the commit.
    qor::commitPendingEdits(this);
    const qor::app::CredentialsRefusal refusal = qor::app::checkCredentials(
        *dm_1, dm_1->qry_UserList.text(QStringLiteral("LOGINNAME")), typedPassword(), userId_);
    if (refusal) {
        qor::messages().warning(refusal.message);
        // A password refusal focuses the password box; any other refused field focuses the
        // username box. Either way the dialog stays open with its contents.
        if (refusal.field == qor::app::CredentialsRefusal::Field::Password)
            cxDBTextEdit2->setFocus();
        else
            cxDBTextEdit1->setFocus();
        return;
    }
    // Only closes with OK. The caller stamps and saves the row, and cancels it on any other
    // result.
    accept();
}
