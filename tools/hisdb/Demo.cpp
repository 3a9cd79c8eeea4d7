#include "DemoPlan.h"
#include "DemoReference.h"
#include "HisDb.h"

namespace qor::hisdb {

void seedDemo(QSqlDatabase& db, Engine engine, const QDate& today)
{
    RowWriter w(db, engine);
    w.sql().inTransaction([&] {
        demo::seedReference(w, QDateTime(today.addDays(-400), QTime(8, 0)));
        demo::seedAdmissions(w, today);
        w.resyncIdentities();
    });
}

} // namespace qor::hisdb
