#include "MedicineRecord.h"

#include "Tdm_1.h"

namespace qor {

void loadStoredMedicineRecord(Tdm_1& dm, qint64 admissionId, const MedicineLoadProgress& progress)
{
    Query& stored = dm.brw_Drugs;
    retarget(stored, conditions::liveDrugs(admissionId));
    dm.tb_Drugs.emptyTable();
    const int count = stored.recordCount();
    for (int row = 0; row < count; ++row) {
        const auto column = [&](const char* name) { return stored.valueAt(row, QLatin1String(name)); };
        // A missing quantity or cost counts as nought, so the line still shows with a zero total.
        const double total = column("COST").toDouble() * column("QTY").toDouble();
        dm.tb_Drugs.appendRow({{QStringLiteral("REFID"), column("HOSPID").toLongLong()},
                               {QStringLiteral("QTY"), column("QTY")},
                               {QStringLiteral("UNITDESCRIPTION"), column("UNIT")},
                               {QStringLiteral("COST"), column("COST")},
                               {QStringLiteral("DRUGCODE"), column("DRUGCODE")},
                               {QStringLiteral("DRUGDESCRIPTION"), column("DRUGDESCRIPTION")},
                               {QStringLiteral("GENERICDESCRIPTION"), column("GENERIC")},
                               {QStringLiteral("STRENGTHDESCRIPTION"), column("STRENGTH")},
                               {QStringLiteral("FORMDESCRIPTION"), column("FORM")},
                               {QStringLiteral("PACKAGEDESCRIPTION"), column("PACKAGE")},
                               {QStringLiteral("FREQ"), column("FREQNAME")},
                               {QStringLiteral("ROUTE"), column("ROUTENAME")},
                               {QStringLiteral("FREQID"), column("FREQUENCYID")},
                               {QStringLiteral("ROUTEID"), column("ROUTEID")},
                               {QStringLiteral("ID"), column("ID")},
                               {QStringLiteral("TOTAL"), total},
                               {QStringLiteral("DOSAGE"), column("DOSSAGE")},
                               {QStringLiteral("ISMANUAL"), column("ISMANUAL")},
                               {QStringLiteral("INVID"), column("INVID")},
                               {QStringLiteral("NOGENERIC"), QStringLiteral("N")}});
        if (progress)
            progress(row + 1, count);
    }
    dm.tb_Drugs.first();
}

} // namespace qor
