/*
 * Builds the remark dialog used when a posting is taken back and checks its one rule. "Close"
 * rejects straight away. "Unpost" accepts only when the memo holds more than whitespace. The
 * caller clears the memo, shows the dialog and reads remark() after an Accepted result.
 */
#include "Tf_UnpostRemarks.h"

#include "AccessibleNames.h"
#include "Guard.h"
#include "MessageService.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

Tf_UnpostRemarks* f_UnpostRemarks = nullptr;

Tf_UnpostRemarks::Tf_UnpostRemarks(QWidget* parent)
    : QDialog(parent), Label1(new QLabel(QStringLiteral("Remarks to Unpost"), this)),
      cxMemo1(new QPlainTextEdit(this)), cxButton2(new QPushButton(QStringLiteral("Close"), this)),
      cxButton1(new QPushButton(QStringLiteral("Unpost"), this))
{
    setObjectName(QStringLiteral("f_UnpostRemarks"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    Label1->setObjectName(QStringLiteral("Label1"));
    cxMemo1->setObjectName(QStringLiteral("cxMemo1"));
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    Label1->setBuddy(cxMemo1);
    QFont bold = Label1->font();
    bold.setBold(true);
    Label1->setFont(bold);
    // Enter belongs to the memo (line breaks); the dialog closes only through a button.
    cxButton1->setAutoDefault(false);
    cxButton2->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cxButton2);
    buttons->addWidget(cxButton1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(cxMemo1, 1);
    layout->addLayout(buttons);
    setFixedSize(457, 211);

    // Close rejects without any check, so the caller sees Rejected and reads nothing.
    connect(cxButton2, &QPushButton::clicked, this, &QDialog::reject);
    connect(cxButton1, &QPushButton::clicked, this, qor::guard([this] { cxButton1Click(); }));
    qor::nameControls(this);
}

void Tf_UnpostRemarks::clearRemark()
{
    // The dialog object is reused, so the memo keeps the last remark until this clears it before
    // the next showing.
    cxMemo1->clear();
}

QString Tf_UnpostRemarks::remark() const
{
    // Returned untrimmed; only the emptiness test trims.
    return cxMemo1->toPlainText();
}

void Tf_UnpostRemarks::cxButton1Click()
{
    // Trimming means a remark of only spaces or line breaks is refused too. Returning without
    // accept() keeps the dialog open with the text as typed.
    if (remark().trimmed().isEmpty()) {
        qor::messages().warning(QStringLiteral("Remarks cannot be empty!"));
        cxMemo1->setFocus();
        return;
    }
    accept();
}
