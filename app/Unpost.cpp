// Taking back the posting of the current admission's summary, with a remark.
#include "Tf_Main.h"

#include "MessageService.h"
#include "ModalService.h"
#include "Tf_UnpostRemarks.h"
#include "dm1/PostingActions.h"
#include "dm1/Tdm_1.h"

#include <QLineEdit>

namespace {

const QString kStillUnposted = QStringLiteral("Record is still unposted!");

QString remarksCaption(const qor::Dataset& row)
{
    return QStringLiteral("(%1) %2-%3, %4 %5")
        .arg(row.text(QStringLiteral("ADMISSIONTYPE")), row.text(QStringLiteral("ID")),
             row.text(QStringLiteral("LASTNAME")), row.text(QStringLiteral("FIRSTNAME")),
             row.text(QStringLiteral("MIDDLENAME")));
}

} // namespace

void Tf_Main::UnpostExecute()
{
    // The menu items are disabled otherwise; a shortcut reaches the action all the same.
    if (!session_.mayPost || editorOpen_)
        return;
    const qor::Dataset& list = dm_1->brw_IpdList;
    const qint64 admissionId = list.isOpen() && !list.isEmpty() ? list.value(QStringLiteral("ID")).toLongLong() : 0;
    if (!qor::dm1::hasPostedSummary(*dm_1, admissionId)) {
        qor::messages().information(kStillUnposted);
        return;
    }
    // The dialog itself refuses an empty remark and keeps what was typed.
    f_UnpostRemarks->setWindowTitle(remarksCaption(list));
    f_UnpostRemarks->clearRemark();
    if (qor::showModal(*f_UnpostRemarks) != QDialog::Accepted)
        return;
    const QString remark = f_UnpostRemarks->remark();
    if (remark.trimmed().isEmpty()) {
        qor::messages().warning(QStringLiteral("Remarks cannot be empty!"));
        return;
    }
    if (!qor::dm1::unpostSummary(*dm_1, admissionId, remark)) {
        qor::messages().information(kStillUnposted); // another workstation took it back meanwhile
        return;
    }
    qor::messages().information(QStringLiteral("Record has been unposted successfully!"));
    search(cxButtonEdit2->text());
}
