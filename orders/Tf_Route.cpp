#include "Tf_Route.h"

#include "dm1/Tdm_1.h"

Tf_Route* f_Route = nullptr;

Tf_Route::Tf_Route(QWidget* parent)
    : NamedEntryDialog(qor::NamedList::Route, dm_1->qry_Route, QStringLiteral("f_Route"), QStringLiteral("Add Route"),
                       parent)
{
}
