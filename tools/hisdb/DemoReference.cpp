/*
 * Seeds the reference tables that the demo admissions point to: the hospital, dispositions, rooms,
 * case rates, physicians, users, drug library, stock and ICD codes. seedReference runs the seeders
 * in a fixed order, and hasReference reports whether company row 1 already exists, so a caller can
 * tell the reference data is present. Most ids are array position plus one, matching the 1-based
 * lookups that other files make into kFrequencies, kRoutes, kItemUnits and kStock. The code-keyed
 * library tables link to each other only through the code strings written here.
 */
#include "DemoReference.h"

#include "IcdCodes.h"

namespace qor::hisdb::demo {

namespace {

// An empty QVariant, written where a column has no value, such as the user PFID or a missing
// medicine code or route.
const QVariant kNull;

void seedHospital(RowWriter& w, const QDateTime& at)
{
    w.insert("SYS_COMPANYLIST",
             {{"ID", 1}, {"NAME", "SAN ISIDRO DEMO GENERAL HOSPITAL"},
              {"CONTACT", "ROSARIO M. VILLANUEVA"}, {"PHONENO", "(049) 555-0142"},
              {"NOTES", "Demonstration data; not a real hospital"}, {"CANCELLED", "N"},
              {"CREATEDBYID1", kAdminUser}, {"CREATEDDATETIME", at},
              {"NOSTREET", "12 RIZAL AVENUE"}, {"BARANGAY", "POBLACION"},
              {"CITY", "SAN PABLO CITY"}, {"PROVINCE", "LAGUNA"}, {"ZIPCODE", "4000"},
              {"PHIC_REPRESENTATIVE", "DR. ROSARIO M. VILLANUEVA"},
              {"PHIC_POSITION", "MEDICAL DIRECTOR"}, {"SIGYAXISVAL", 0},
              {"POSIG1NAME", "DR. ROSARIO M. VILLANUEVA"}, {"POSIG1DESIGNATION", "MEDICAL DIRECTOR"},
              {"POSIG2NAME", "ELENA P. MAGBANUA"}, {"POSIG2DESIGNATION", "CHIEF NURSE"},
              {"POSIG3NAME", "VICTOR S. LACSON"}, {"POSIG3DESIGNATION", "ADMINISTRATIVE OFFICER"},
              {"VERSIONNO", "2.02"}, {"HISVERSION", "5.1"}, {"TIN", "123-456-789-000"},
              {"PHICACCREDITATIONNO", "H12345678"}, {"EADD", "records@hospital.example"}});
    // Disposition and room ids are array position plus one, so reordering these arrays changes the
    // meaning of stored ids.
    for (int i = 0; i < int(std::size(kDispositions)); ++i)
        w.insert("HIS_DISPOSITION", {{"ID", i + 1}, {"NAME", kDispositions[i]}});
    for (int i = 0; i < int(std::size(kRooms)); ++i)
        w.insert("HIS_ROOMLIST", {{"ID", i + 1}, {"NAME", kRooms[i]}});
    // The case-rate ids follow this order (J18.9 is 1, N39.0 is 13), and Clinical::caseRate refers
    // to them by id.
    const char* caseRates[] = {"J18.9", "A09.0", "A97.1", "I10", "E11.9", "O80", "K35.8",
                               "J45.9", "N18.5", "A15.0", "I21.4", "I63.9", "N39.0"};
    for (int i = 0; i < int(std::size(caseRates)); ++i)
        w.insert("HIS_PHICCASELIST", {{"ID", i + 1}, {"ICDCODE", caseRates[i]}});
}

void seedPeople(RowWriter& w, const QDateTime& at)
{
    // Physicians keep their own ids from kPhysicians rather than a position-based id.
    for (const Physician& p : kPhysicians)
        w.insert("HIS_PHYSICIANSLIST",
                 {{"ID", p.id}, {"NAME", p.name}, {"CANCELLED", p.cancelled ? "Y" : "N"}});
    // pfid is a QVariant so that a user can have a number, 0 or kNull. The last four strings are
    // the pharmacy, unpost, administrator and cancelled flags, in that order.
    struct User {
        int id; const char* login; const char* password; const char* name; QVariant pfid;
        const char* pharmacy; const char* post; const char* admin; const char* cancelled;
    };
    const User users[] = {
        {kAdminUser, "ADMIN", "admin123", "DR. ANTONIO B. SANTOS", 1, "N", "Y", "Y", "N"},
        {kDoctorUser, "DOCTOR", "doctor123", "DR. MARIA CRISTINA L. REYES", 2, "N", "N", "N", "N"},
        {3, "RESIDENT", "resident1", "DR. PAOLO G. GARCIA", 0, "N", "N", "N", "N"},
        {4, "NURSE", "nurse123", "CARMELA S. RAMOS", kNull, "N", "N", "N", "N"},
        {5, "PHARMACY", "pharma123", "GRACE A. VILLANUEVA", kNull, "Y", "N", "N", "N"},
        {6, "FORMER", "former123", "FERDINAND R. CASTILLO", 3, "N", "Y", "N", "Y"},
        {7, "AQUINO", "aquino123", "DR. RAMON D. AQUINO", 3, "N", "Y", "N", "N"},
    };
    // Every other permission column is written as "N" for all users.
    for (const User& u : users)
        w.insert("USERADMIN",
                 {{"ID", u.id}, {"LOGINNAME", u.login}, {"LOGINPASSWORD", u.password},
                  {"NAME", u.name}, {"PFID", u.pfid}, {"PHARMACYACCESS", u.pharmacy},
                  {"UNPOSTQOR", u.post}, {"ADMINISTRATOR", u.admin}, {"CANCELLED", u.cancelled},
                  {"CREATEDBY", kAdminUser}, {"CREATEDDATETIME", at}, {"ADMINLOC", "N"},
                  {"MEDICARE", "N"}, {"ALLOWCHARGE", "N"}, {"CHANGELOC", "N"},
                  {"POSTPATIENTDEMO", "N"}, {"LOGIN", "N"}, {"PROVID", "N"}, {"CHRNG_MANAGER", "N"}});
}

void seedLibrary(RowWriter& w)
{
    // Each library table is keyed by a short code. LIB_MEDICINE rows below refer to these codes,
    // so a code changed here must change there too.
    const char* generics[][2] = {
        {"PARAC", "PARACETAMOL"}, {"AMOXI", "AMOXICILLIN"}, {"CEFUR", "CEFUROXIME"},
        {"CEFTR", "CEFTRIAXONE"}, {"OMEPR", "OMEPRAZOLE"}, {"METFO", "METFORMIN"},
        {"AMLOD", "AMLODIPINE"}, {"LOSAR", "LOSARTAN"}, {"SALBU", "SALBUTAMOL"},
        {"SODCH", "SODIUM CHLORIDE"}, {"OXYTO", "OXYTOCIN"}, {"METRO", "METRONIDAZOLE"},
        {"FERRO", "FERROUS SULFATE"}, {"ORSOL", "ORAL REHYDRATION SALTS"},
        {"CLOPI", "CLOPIDOGREL"}, {"ASPIR", "ACETYLSALICYLIC ACID"}};
    for (const auto& g : generics)
        w.insert("LIB_GENERIC", {{"GENERICCODE", g[0]}, {"GENERICDESCRIPTION", g[1]}});
    const char* forms[][2] = {{"TAB", "TABLET"}, {"CAP", "CAPSULE"}, {"PINJ", "POWDER FOR INJECTION"},
                              {"NEB", "NEBULE"}, {"INF", "SOLUTION FOR INFUSION"},
                              {"INJ", "SOLUTION FOR INJECTION"}, {"POW", "POWDER"}};
    for (const auto& f : forms)
        w.insert("LIB_FORM", {{"FORMCODE", f[0]}, {"FORMDESCRIPTION", f[1]}});
    const char* strengths[][2] = {{"500MG", "500 mg"}, {"1G", "1 g"}, {"20MG", "20 mg"},
                                  {"5MG", "5 mg"}, {"50MG", "50 mg"}, {"2.5MG", "2.5 mg/2.5 mL"},
                                  {"0.9PCT", "0.9%"}, {"10IU", "10 IU/mL"}, {"325MG", "325 mg"},
                                  {"20.5G", "20.5 g"}, {"75MG", "75 mg"}, {"80MG", "80 mg"}};
    for (const auto& s : strengths)
        w.insert("LIB_STRENGTH", {{"STRENGTHCODE", s[0]}, {"STRENGTHDESCRIPTION", s[1]}});
    const char* units[] = {"mg", "g", "mL", "IU", "%"};
    // Unit codes are position plus one, so 1 is mg and 5 is %.
    for (int i = 0; i < int(std::size(units)); ++i)
        w.insert("LIB_UNIT", {{"UNITCODE", i + 1}, {"UNITDESCRIPTION", units[i]}});
    const char* packages[][2] = {{"BLIS10", "BLISTER PACK OF 10"}, {"BOX100", "BOX OF 100"},
                                 {"VIAL", "VIAL"}, {"AMP", "AMPULE"}, {"BOT1L", "BOTTLE, 1 L"},
                                 {"SACH", "SACHET"}, {"NEB", "NEBULE"}};
    for (const auto& p : packages)
        w.insert("LIB_PACKAGE", {{"PACKAGECODE", p[0]}, {"PACKAGEDESCRIPTION", p[1]}});
    const char* salts[][2] = {{"NONE", "NONE"}, {"TRIHY", "TRIHYDRATE"}, {"AXET", "AXETIL"},
                              {"SOD", "SODIUM"}, {"HCL", "HYDROCHLORIDE"}, {"BESY", "BESILATE"},
                              {"POT", "POTASSIUM"}, {"SULF", "SULFATE"}, {"BISU", "BISULFATE"}};
    for (const auto& s : salts)
        w.insert("LIB_SALT", {{"SALTCODE", s[0]}, {"SALTDESCRIPTION", s[1]}});
    struct Medicine {
        const char* code; const char* description; const char* gen; const char* salt;
        const char* form; const char* strength; int unit; const char* package;
    };
    // The unit column is a LIB_UNIT code, not a string; for example, the ceftriaxone vial uses 2,
    // which is "g". The last two entries are written to the library only.
    const Medicine medicines[] = {
        {"PARAC0001TAB", "PARACETAMOL 500 MG TABLET", "PARAC", "NONE", "TAB", "500MG", 1, "BOX100"},
        {"AMOXI0001CAP", "AMOXICILLIN 500 MG CAPSULE", "AMOXI", "TRIHY", "CAP", "500MG", 1, "BOX100"},
        {"CEFUR0001TAB", "CEFUROXIME 500 MG TABLET", "CEFUR", "AXET", "TAB", "500MG", 1, "BLIS10"},
        {"CEFTR0001INJ", "CEFTRIAXONE 1 G VIAL", "CEFTR", "SOD", "PINJ", "1G", 2, "VIAL"},
        {"OMEPR0001CAP", "OMEPRAZOLE 20 MG CAPSULE", "OMEPR", "NONE", "CAP", "20MG", 1, "BLIS10"},
        {"METFO0001TAB", "METFORMIN 500 MG TABLET", "METFO", "HCL", "TAB", "500MG", 1, "BOX100"},
        {"AMLOD0001TAB", "AMLODIPINE 5 MG TABLET", "AMLOD", "BESY", "TAB", "5MG", 1, "BOX100"},
        {"LOSAR0001TAB", "LOSARTAN 50 MG TABLET", "LOSAR", "POT", "TAB", "50MG", 1, "BOX100"},
        {"SALBU0001NEB", "SALBUTAMOL 2.5 MG/2.5 ML NEBULE", "SALBU", "SULF", "NEB", "2.5MG", 3, "NEB"},
        {"SODCH0001IVF", "SODIUM CHLORIDE 0.9% 1 L", "SODCH", "NONE", "INF", "0.9PCT", 5, "BOT1L"},
        {"OXYTO0001INJ", "OXYTOCIN 10 IU/ML AMPULE", "OXYTO", "NONE", "INJ", "10IU", 4, "AMP"},
        {"METRO0001TAB", "METRONIDAZOLE 500 MG TABLET", "METRO", "NONE", "TAB", "500MG", 1, "BOX100"},
        {"FERRO0001TAB", "FERROUS SULFATE 325 MG TABLET", "FERRO", "SULF", "TAB", "325MG", 1, "BOX100"},
        {"ORSOL0001POW", "ORAL REHYDRATION SALTS 20.5 G SACHET", "ORSOL", "NONE", "POW", "20.5G", 2, "SACH"},
        // in the library but not stocked: for medicines added by hand
        {"CLOPI0001TAB", "CLOPIDOGREL 75 MG TABLET", "CLOPI", "BISU", "TAB", "75MG", 1, "BLIS10"},
        {"ASPIR0001TAB", "ACETYLSALICYLIC ACID 80 MG TABLET", "ASPIR", "NONE", "TAB", "80MG", 1, "BOX100"},
    };
    // GENERICNAME is filled with the full description, not the generic code.
    for (const Medicine& m : medicines)
        w.insert("LIB_MEDICINE",
                 {{"DRUGCODE", m.code}, {"DRUGDESCRIPTION", m.description}, {"GENCODE", m.gen},
                  {"SALTCODE", m.salt}, {"FORMCODE", m.form}, {"STRENGTHCODE", m.strength},
                  {"UNITCODE", m.unit}, {"PACKAGECODE", m.package},
                  {"GENERICNAME", m.description}, {"ISMANUAL", "N"}});
}

void seedStock(RowWriter& w, const QDateTime& at)
{
    for (int i = 0; i < int(std::size(kItemUnits)); ++i)
        w.insert("INV_ITEMUNIT", {{"ID", i + 1}, {"NAME", kItemUnits[i]}});
    // Writes the shared ID, NAME, CANCELLED and creation columns for the frequency and route
    // tables.
    const auto named = [&](const char* table, int id, const QVariant& name, const char* cancelled) {
        w.insert(table, {{"ID", id}, {"NAME", name}, {"CANCELLED", cancelled},
                         {"CREATEDBY", kAdminUser}, {"CREATEDDATETIME", at}});
    };
    for (int i = 0; i < int(std::size(kFrequencies)); ++i)
        named("INV_FREQUENCY", i + 1, kFrequencies[i], "N");
    // Extra frequency and route rows take ids just past their arrays. This keeps the 1-based array
    // lookups aligned with ids 1 to size.
    named("INV_FREQUENCY", int(std::size(kFrequencies)) + 1, "Q12H", "Y"); // withdrawn
    named("INV_FREQUENCY", int(std::size(kFrequencies)) + 2, "", "N");    // never named
    for (int i = 0; i < int(std::size(kRoutes)); ++i)
        named("INV_ROUTE", i + 1, kRoutes[i], "N");
    named("INV_ROUTE", int(std::size(kRoutes)) + 1, "OPHTHALMIC", "Y");
    // The generic and description rows reuse the stock item's id, and GENERICID points at that
    // same id. The inventory row id comes from inventoryId, which is the default that Pharmacy
    // lines use when inventory is 0.
    for (const StockItem& s : kStock) {
        w.insert("INV_GENERIC", {{"ID", s.id}, {"NAME", s.generic}});
        w.insert("INV_DESCRIPTION",
                 {{"ID", s.id}, {"MEDICINECODE", s.medicineCode ? QVariant(s.medicineCode) : kNull},
                  {"GENERICID", s.id}, {"INVUNITID", s.unitId},
                  {"ROUTEID", s.routeId ? QVariant(s.routeId) : kNull},
                  {"DESCRIPTION", s.description}, {"PRICE1", s.price}, {"CANCELLED", "N"}});
        w.insert("INV_INVENTORY", {{"ID", inventoryId(s.id)}, {"INVDESCRIPTIONID", s.id}});
    }
    // A second inventory row for description 1, which the pharmacy showcase sells at its own
    // price.
    w.insert("INV_INVENTORY", {{"ID", kSecondLotOfItem1}, {"INVDESCRIPTIONID", 1}});
}

} // namespace

// Returns true when the company row with ID 1 is present; a zero count returns false.
bool hasReference(const SqlRunner& sql)
{
    return sql.scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_COMPANYLIST WHERE ID = :id"),
                      {{QStringLiteral(":id"), 1}}).toInt() > 0;
}

// The seeders are called in this order, and the ICD codes are written last with ids from 1 to
// kIcdCodeCount.
void seedReference(RowWriter& w, const QDateTime& createdAt)
{
    seedHospital(w, createdAt);
    seedPeople(w, createdAt);
    seedLibrary(w);
    seedStock(w, createdAt);
    for (int i = 0; i < kIcdCodeCount; ++i)
        w.insert("HIS_ICDCODE", {{"ID", i + 1}, {"CODE", kIcdCodes[i].code},
                                 {"DESCRIPTION", kIcdCodes[i].description}, {"CANCELLED", "N"}});
}

} // namespace qor::hisdb::demo
