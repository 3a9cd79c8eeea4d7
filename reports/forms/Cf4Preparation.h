#pragma once
#include <QString>
#include <QVariant>
#include <QtGlobal>

class Tdm_1;

// What the CF4 template reads besides the editor's open datasets, filled from the data module
// with no window involved, so that the Print button and the headless export prepare alike.
namespace qor::forms {

// The print image tb_RFA of the summary in qry_RFA: "P" in each ticked flag the form has a box
// for (only a flag holding "Y" counts), the texts printed beside them, and the blood pressure
// as one text.
void manageCheckBox(Tdm_1& dm);

// The hospital row, the print image, the admission's live validated orders in order-date
// order (tb_DocOrders) and the lines of the medicine record in tb_Drugs (tb_Meds).
void cf4(Tdm_1& dm, qint64 admissionId);

// An amount as the form prints it: "1,234.50"; nothing for an empty amount.
QString formAmount(const QVariant& amount);

} // namespace qor::forms
