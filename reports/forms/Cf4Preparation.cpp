/*
 * Fills the in-memory tables the CF4 template prints from, using only the data module. cf4 points
 * the hospital and order queries at their rows and rebuilds the one-row print image through
 * manageCheckBox. It then reopens the order and medicine tables and appends one row per validated
 * order and one per line of tb_Drugs. formAmount gives the medicine lines their printed amounts.
 */
#include "Cf4Preparation.h"

#include "dm1/PrintImageFlags.h"
#include "dm1/Tdm_1.h"

#include <QLocale>

namespace qor::forms {

namespace {

// Texts the form prints beside its boxes, copied whole: a long "others" text wraps on the form
// rather than being cut.
constexpr const char* kCopiedTexts[] = {
    "PAIN_SITE", "PERTINENT_OTHERS_STATE", "GENALTEREDSENSORIUMTXT", "VITALHR", "VITALRR", "VITALTEMP",
    "HEENOTH", "CHESOTHERS", "CVSOTHERS", "ABDOTHERS", "GUOTHERS", "SKINOTHERS", "NEUROOTHERS",
};

void reopen(MemTable& table)
{
    table.close();
    table.open();
}

} // namespace

QString formAmount(const QVariant& amount)
{
    if (amount.isNull() || !amount.isValid())
        return {};
    // The claim is in pesos whatever the workstation's own number format is.
    const QLocale pesos(QLocale::English, QLocale::Philippines);
    // The amount gets two decimals with group separators, so 1234.5 prints "1,234.50". A value
    // that does not convert to a number prints "0.00".
    return pesos.toString(amount.toDouble(), 'f', 2);
}

void manageCheckBox(Tdm_1& dm)
{
    const Dataset& summary = dm.qry_RFA;
    MemTable& image = dm.tb_RFA;
    image.emptyTable();
    image.append();
    // Only a flag holding exactly "Y" gets "P"; any other value leaves that column unset in the
    // fresh row.
    for (const char* flag : dm1::printImageFlagColumns())
        if (summary.text(QLatin1String(flag)) == QLatin1String("Y"))
            image.setValue(QLatin1String(flag), QStringLiteral("P"));
    for (const char* text : kCopiedTexts)
        image.setValue(QLatin1String(text), summary.value(QLatin1String(text)));
    // Each half is trimmed, so with both blank the text is a lone "/".
    image.setValue(QStringLiteral("VITALBP"), summary.text(QStringLiteral("SYSTOLIC")).trimmed() + QLatin1Char('/')
                                                  + summary.text(QStringLiteral("DIALOTIC")).trimmed());
    image.post();
}

void cf4(Tdm_1& dm, qint64 admissionId)
{
    retarget(dm.brw_HCI, conditions::companyRow());
    manageCheckBox(dm);
    retarget(dm.brw_DocOrder, conditions::validatedDocOrders(admissionId));
    reopen(dm.tb_DocOrders);
    reopen(dm.tb_DocOrdersCont);
    reopen(dm.tb_Meds);

    const Query& orders = dm.brw_DocOrder;
    for (int row = 0; row < orders.recordCount(); ++row) {
        const QDateTime ordered = orders.valueAt(row, QStringLiteral("DATEORDERED")).toDateTime();
        dm.tb_DocOrders.appendRow(
            {{QStringLiteral("DATETIME"), ordered.isValid() ? ordered.toString(QStringLiteral("MM/dd/yyyy")) : QString()},
             {QStringLiteral("DESCRIPTION"), orders.valueAt(row, QStringLiteral("DOCTORSORDER"))}});
    }

    MemTable& record = dm.tb_Drugs;
    // With no medicine lines, tb_Meds stays reopened and empty, and tb_Drugs is not repositioned.
    if (record.isEmpty())
        return;
    for (int row = 0; row < record.recordCount(); ++row)
        dm.tb_Meds.appendRow({{QStringLiteral("GENERIC"), record.valueAt(row, QStringLiteral("GENERICDESCRIPTION"))},
                              {QStringLiteral("MEDICINE"), record.valueAt(row, QStringLiteral("DOSAGEDESC"))},
                              {QStringLiteral("COST"), formAmount(record.valueAt(row, QStringLiteral("COST")))},
                              {QStringLiteral("TOTAL"), formAmount(record.valueAt(row, QStringLiteral("TOTAL")))}});
    record.first();
}

} // namespace qor::forms
