// Taking back the posting of the current admission's summary, with a remark.
#include "Tf_Main.h"

#include "MessageService.h"
#include "ModalService.h"
#include "Tf_UnpostRemarks.h"
#include "Transaction.h"
#include "dm1/Tdm_1.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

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
    const qor::Dataset& list = dm_1->brw_IpdList;
    const qint64 admissionId = list.isOpen() && !list.isEmpty() ? list.value(QStringLiteral("ID")).toLongLong() : 0;

    qor::Query& summary = dm_1->qry_RFA;
    qor::retarget(summary, qor::conditions::postedSummary(admissionId));
    if (summary.isEmpty()) {
        qor::messages().information(QStringLiteral("Record is still unposted!"));
        return;
    }
    summary.edit();
    f_UnpostRemarks->setWindowTitle(remarksCaption(list));
    f_UnpostRemarks->cxMemo1->clear();
    if (qor::showModal(*f_UnpostRemarks) != QDialog::Accepted) {
        summary.cancel();
        return;
    }
    const QString remark = f_UnpostRemarks->cxMemo1->toPlainText();
    if (remark.trimmed().isEmpty()) {
        summary.cancel();
        qor::messages().warning(QStringLiteral("Remarks cannot be empty!"));
        return;
    }
    summary.setValue(QStringLiteral("CF4POSTED"), QStringLiteral("N"));
    summary.setValue(QStringLiteral("UNPOSTREMARKS"), remark);

    // The summary and the admission row are unposted together or not at all: a summary left
    // unposted under an admission that still says posted would mislead the list.
    qor::Transaction transaction(dm_1->db_1);
    summary.post();
    summary.applyUpdates();
    qor::Query& admission = dm_1->qry_PatRec;
    qor::retarget(admission, qor::conditions::byId(admissionId));
    if (!admission.isEmpty()) {
        admission.edit();
        admission.setValue(QStringLiteral("CF4POSTED"), QStringLiteral("N"));
        admission.setValue(QStringLiteral("CF4POSTEDBY"), QVariant());
        admission.setValue(QStringLiteral("CF4POSTEDDATETIME"), QVariant());
        admission.post();
        admission.applyUpdates();
    }
    transaction.commit();
    qor::messages().information(QStringLiteral("Record has been unposted successfully!"));
    search(cxButtonEdit2->text());
}
