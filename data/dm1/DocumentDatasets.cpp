/*
 * Builds the data module's document area. Each saved document table gets a qry_ Query that writes
 * back through an UpdateSpec naming the table; brw_ queries over the same tables get no
 * UpdateSpec. MemTables hold print images and pick lists. Every table query takes its SQL shape
 * from wholeTable, and its fields from the schema, with calculated columns such as CREATEDBYNAME
 * and DATE appended. datasets() hands out pointers to all sixteen members.
 */
#include "DocumentDatasets.h"

#include "FieldListHelpers.h"

namespace qor::dm1 {

namespace {

// "SELECT *" / "FROM <table>" / condition line / <last>: the shape of every document query.
QStringList wholeTable(const char* table, const char* last)
{
    // The third line is the empty condition line; the last is the query's tail, either ";" or an
    // ORDER BY clause.
    return {QStringLiteral("SELECT *"), QStringLiteral("FROM ") + QLatin1String(table), QString(),
            QLatin1String(last)};
}

// Only the queries given this spec name a table to write to; the brw_ queries are built without
// one.
UpdateSpec writes(const char* table) { return UpdateSpec{QLatin1String(table)}; }

FieldList withCreatorName(const char* table)
{
    // CREATEDBYNAME is a calculated 50-character field placed after the table's own fields; the
    // calc functions fill it from the user table.
    return schema::fieldsOf(QLatin1String(table)) << fCalc(fStr(QStringLiteral("CREATEDBYNAME"), 50));
}

// Eight one-character fields per date, one for each printed digit box: prefix "LMP" gives LMPM1,
// LMPM2, LMPD1 and so on up to LMPY4.
FieldList dateDigits(const QString& prefix)
{
    FieldList f;
    for (const char* part : {"M1", "M2", "D1", "D2", "Y1", "Y2", "Y3", "Y4"})
        f << fStr(prefix + QLatin1String(part), 1);
    return f;
}

auto marker = [](const QString& n) { return fStr(n, 1); };

} // namespace

// The CF3 print image has five dates as digit boxes (40 fields) and visits 2 to 12 as separate
// month, day and year texts (33 fields). These are followed by 31 one-character check markers and
// the delivery time split into an AM field and a PM field.
FieldList cf3PrintImageFields()
{
    FieldList f;
    for (const char* prefix : {"IPC", "LMP", "EDOD", "DATEDEL", "SCHED"})
        f << dateDigits(QLatin1String(prefix));
    for (int visit = 2; visit <= 12; ++visit)
        for (const char* part : {"M", "D", "Y"})
            f << fStr(QStringLiteral("DOV%1%2").arg(visit).arg(QLatin1String(part)), 10);
    f << each({"VITAL_A", "VITAL_B"}, marker);
    f << each({"OB_A", "OB_B", "OB_C", "OB_D", "OB_E", "OB_F", "OB_G", "OB_H", "OB_I"}, marker);
    f << each({"MED_A", "MED_B", "MED_C", "MED_D", "MED_E", "MED_F", "MED_G", "MED_H", "MED_I", "MED_J", "MED_K"},
              marker);
    f << each({"ORIENT_YES", "ORIENT_NO", "PERINEAL", "SIGNS", "BREASTFEED", "FAMPLANNING", "PROVIDED", "REFERRED",
               "SCHEDULE"},
              marker);
    f << fStr(QStringLiteral("DATEDELTIMEAM"), 10) << fStr(QStringLiteral("DATEDELTIMEPM"), 10);
    return f;
}

// Each Query receives the database, its component name, its SQL lines, a 2, its fields and, when
// it is editable, its UpdateSpec. brw_icdcode selects only ID, CODE and DESCRIPTION, with ID
// read-only. The MemTables take no database.
DocumentDatasets::DocumentDatasets(Database* db)
    : qry_DisSum(db, QStringLiteral("qry_DisSum"), wholeTable("HIS_PHICDISCHARGESUMMARY", "ORDER BY ID;"), 2,
                 withCreatorName("HIS_PHICDISCHARGESUMMARY"), writes("HIS_PHICDISCHARGESUMMARY")),
      qry_OB(db, QStringLiteral("qry_OB"), wholeTable("HIS_PHICOB", "ORDER BY ID"), 2,
             schema::fieldsOf(QStringLiteral("HIS_PHICOB")), writes("HIS_PHICOB")),
      qry_MedAbs(db, QStringLiteral("qry_MedAbs"), wholeTable("HIS_PHICMEDABSTRACT", ";"), 2,
                 schema::fieldsOf(QStringLiteral("HIS_PHICMEDABSTRACT")) << fCalc(fDate(QStringLiteral("DATE"))),
                 writes("HIS_PHICMEDABSTRACT")),
      tb_MedAbs(QStringLiteral("tb_MedAbs"),
                {fStr(QStringLiteral("TITLE"), 50), fMemo(QStringLiteral("CONTENT"))}),
      qry_PCR(db, QStringLiteral("qry_PCR"), wholeTable("HIS_PHICPCR", "ORDER BY ID"), 2,
              withCreatorName("HIS_PHICPCR"), writes("HIS_PHICPCR")),
      qry_CF3(db, QStringLiteral("qry_CF3"), wholeTable("HIS_PHICCF3", "ORDER BY ID"), 2,
              schema::fieldsOf(QStringLiteral("HIS_PHICCF3")), writes("HIS_PHICCF3")),
      tb_CF3(QStringLiteral("tb_CF3"), cf3PrintImageFields()),
      qry_refLetter(db, QStringLiteral("qry_refLetter"), wholeTable("HIS_REFFERALLETTER", "ORDER BY ID;"), 2,
                    schema::fieldsOf(QStringLiteral("HIS_REFFERALLETTER")), writes("HIS_REFFERALLETTER")),
      brw_refLetter(db, QStringLiteral("brw_refLetter"), wholeTable("HIS_REFFERALLETTER", "ORDER BY ID;"), 2,
                    schema::fieldsOf(QStringLiteral("HIS_REFFERALLETTER"))),
      qry_refForm(db, QStringLiteral("qry_refForm"), wholeTable("HIS_REFFERALFORM", "ORDER BY ID;"), 2,
                  schema::fieldsOf(QStringLiteral("HIS_REFFERALFORM")), writes("HIS_REFFERALFORM")),
      brw_refForm(db, QStringLiteral("brw_refForm"), wholeTable("HIS_REFFERALFORM", "ORDER BY ID;"), 2,
                  schema::fieldsOf(QStringLiteral("HIS_REFFERALFORM"))),
      qry_icdrecord(db, QStringLiteral("qry_icdrecord"), wholeTable("HIS_ICDRECORD", ";"), 2,
                    schema::fieldsOf(QStringLiteral("HIS_ICDRECORD")), writes("HIS_ICDRECORD")),
      brw_icdrecord(db, QStringLiteral("brw_icdrecord"), wholeTable("HIS_ICDRECORD", ";"), 2,
                    schema::fieldsOf(QStringLiteral("HIS_ICDRECORD"))),
      brw_icdcode(db, QStringLiteral("brw_icdcode"),
                  {QStringLiteral("SELECT ID,CODE,DESCRIPTION"), QStringLiteral("FROM HIS_ICDCODE"), QString(),
                   QStringLiteral(";")},
                  2,
                  {fRO(fBig(QStringLiteral("ID"))), fFix(QStringLiteral("CODE"), 30),
                   fFix(QStringLiteral("DESCRIPTION"), 255)}),
      tb_icdcode(QStringLiteral("tb_icdcode"), {fInt(QStringLiteral("ID")), fStr(QStringLiteral("CODE"), 55),
                                                fStr(QStringLiteral("DESCRIPTION"), 255)}),
      tb_gender(QStringLiteral("tb_gender"), {fInt(QStringLiteral("ID")), fStr(QStringLiteral("SEX"), 10)})
{
}

QList<Dataset*> DocumentDatasets::datasets()
{
    // The pointers refer to this object's own members and stay valid only while the object lives.
    return {&qry_DisSum, &qry_OB, &qry_MedAbs, &tb_MedAbs, &qry_PCR, &qry_CF3, &tb_CF3, &qry_refLetter,
            &brw_refLetter, &qry_refForm, &brw_refForm, &qry_icdrecord, &brw_icdrecord, &brw_icdcode,
            &tb_icdcode, &tb_gender};
}

} // namespace qor::dm1
