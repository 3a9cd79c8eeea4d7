/*
 * Runs the patient-list search on a given connection, then installs its rows and counters in the
 * data module. The reading can therefore happen away from the module, and showFound only swaps the
 * results in.
 */
#include "HospitalListSearch.h"

#include "CalcFields.h"
#include "Database.h"
#include "HospitalDatasets.h"
#include "SummaryDatasets.h"
#include "Tdm_1.h"

namespace qor::dm1 {

ListFound findList(Database& db, const ListSearch& s)
{
    ListFound found;
    // Both conditions come from the same inputs and differ only in the table alias: HOSP for the
    // summary-state statement, and D to match ipdListLines.
    found.statusCondition = ipdListCondition(s.admitted, s.from, s.to, s.filter, s.text, QStringLiteral("HOSP"),
                                             db.dialect());
    found.listCondition = ipdListCondition(s.admitted, s.from, s.to, s.filter, s.text, QStringLiteral("D"),
                                           db.dialect());
    Query status(&db, summaryStatusQuery());
    // The status rows are read first because each list row's calculation looks them up.
    status.retarget(found.statusCondition.text, found.statusCondition.params);
    if (s.signedIn) {
        Query list(&db, ipdListQuery());
        calc::IpdListCalc calc(list);
        list.setCalcHandler([&](Dataset& row) {
            calc::countState(calc.calculate(row, status), found.posted, found.draft, found.empty);
        });
        list.retarget(found.listCondition.text, found.listCondition.params);
        found.list = list.takeRows();
        found.listed = true;
    }
    found.status = status.takeRows();
    return found;
}

Dataset::RowSet showFound(Tdm_1& dm, ListFound found)
{
    dm.brw_RFAStatus.setCondition(found.statusCondition.text, found.statusCondition.params);
    dm.brw_RFAStatus.openWith(std::move(found.status));
    dm.posted = found.posted;
    dm.draft = found.draft;
    dm.empty = found.empty;
    // When no list was read, brw_IpdList keeps its old condition and rows, and an empty set is
    // returned.
    if (!found.listed)
        return {};
    dm.brw_IpdList.setCondition(found.listCondition.text, found.listCondition.params);
    return dm.brw_IpdList.openWith(std::move(found.list));
}

} // namespace qor::dm1
