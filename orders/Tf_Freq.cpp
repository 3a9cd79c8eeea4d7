#include "Tf_Freq.h"

#include "dm1/Tdm_1.h"

Tf_Freq* f_Freq = nullptr;

Tf_Freq::Tf_Freq(QWidget* parent)
    : NamedEntryDialog(qor::NamedList::Frequency, dm_1->qry_Freq, QStringLiteral("f_Freq"),
                       QStringLiteral("Add Frequency"), parent)
{
}
