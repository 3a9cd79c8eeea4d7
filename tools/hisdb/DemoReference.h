#pragma once
#include "RowWriter.h"

#include <QDateTime>

// The demo hospital's fixed rows, shared by the demo admissions and the synthetic volume.
namespace qor::hisdb::demo {

struct Physician { int id; const char* name; bool cancelled; };
inline constexpr Physician kPhysicians[] = {
    {1, "DR. ANTONIO B. SANTOS", false},      {2, "DR. MARIA CRISTINA L. REYES", false},
    {3, "DR. RAMON D. AQUINO", false},        {4, "DR. LOURDES F. MENDOZA", false},
    {5, "DR. EDUARDO C. BAUTISTA", true},
};

// One item of the pharmacy's stock; a null medicine code is an item the insurer's drug
// library does not know.
struct StockItem {
    int id;
    const char* medicineCode;
    const char* description;
    const char* generic;
    int unitId;
    int routeId;
    double price;
};
inline constexpr StockItem kStock[] = {
    {1, "PARAC0001TAB", "PARACETAMOL 500MG TAB", "PARACETAMOL", 1, 1, 2.50},
    {2, "AMOXI0001CAP", "AMOXICILLIN 500MG CAP", "AMOXICILLIN", 2, 1, 6.00},
    {3, "CEFUR0001TAB", "CEFUROXIME 500MG TAB", "CEFUROXIME", 1, 1, 45.00},
    {4, "CEFTR0001INJ", "CEFTRIAXONE 1G VIAL", "CEFTRIAXONE", 3, 2, 180.00},
    {5, "OMEPR0001CAP", "OMEPRAZOLE 20MG CAP", "OMEPRAZOLE", 2, 1, 8.00},
    {6, "METFO0001TAB", "METFORMIN 500MG TAB", "METFORMIN", 1, 1, 3.00},
    {7, "AMLOD0001TAB", "AMLODIPINE 5MG TAB", "AMLODIPINE", 1, 1, 4.50},
    {8, "LOSAR0001TAB", "LOSARTAN 50MG TAB", "LOSARTAN", 1, 1, 7.00},
    {9, "SALBU0001NEB", "SALBUTAMOL 2.5MG/2.5ML NEBULE", "SALBUTAMOL", 4, 5, 22.00},
    {10, "SODCH0001IVF", "SODIUM CHLORIDE 0.9% 1L", "SODIUM CHLORIDE", 5, 2, 95.00},
    {11, "OXYTO0001INJ", "OXYTOCIN 10IU/ML AMP", "OXYTOCIN", 6, 3, 55.00},
    {12, "METRO0001TAB", "METRONIDAZOLE 500MG TAB", "METRONIDAZOLE", 1, 1, 3.50},
    {13, "FERRO0001TAB", "FERROUS SULFATE 325MG TAB", "FERROUS SULFATE", 1, 1, 1.50},
    {14, "ORSOL0001POW", "ORAL REHYDRATION SALTS SACHET", "ORAL REHYDRATION SALTS", 7, 1, 12.00},
    {15, nullptr, "ASCORBIC ACID 500MG TAB", "ASCORBIC ACID", 1, 1, 2.00},
    {16, nullptr, "MULTIVITAMINS CAP", "MULTIVITAMINS", 2, 1, 5.00},
    {17, nullptr, "LAGUNDI 600MG TAB", "LAGUNDI", 1, 1, 4.00},
    {18, nullptr, "KETOROLAC 30MG AMP", "KETOROLAC", 6, 3, 65.00},
    {19, nullptr, "IV CANNULA G22", "IV CANNULA", 8, 0, 35.00}, // a supply, not a medicine
};
inline constexpr int kSupplyItem = 19;
inline constexpr int kSecondLotOfItem1 = 200; // a second inventory lot of item 1
inline int inventoryId(int itemId) { return 100 + itemId; }

inline constexpr const char* kItemUnits[] = {"TABLET", "CAPSULE", "VIAL", "NEBULE",
                                             "BOTTLE", "AMPULE", "SACHET", "PIECE"};
inline constexpr const char* kFrequencies[] = {"OD", "BID", "TID", "QID", "Q4H", "Q6H",
                                               "Q8H", "PRN", "HS", "STAT"};
inline constexpr const char* kRoutes[] = {"ORAL", "IV", "IM", "SC", "INHALATION",
                                          "TOPICAL", "RECTAL", "SUBLINGUAL"};
inline constexpr const char* kDispositions[] = {"DISCHARGE", "TRANSFERRED", "HAMA",
                                                "ABSCONDED", "UNIMPROVED", "IMPROVED",
                                                "EXPIRED", "WELL BABY", "OTHERS"};
inline constexpr const char* kRooms[] = {"WARD A-1", "WARD A-2", "PRIVATE 201", "PRIVATE 202",
                                         "ICU-1", "OB WARD", "PEDIA WARD", "SEMI-PRIVATE 105"};
inline constexpr int kIcuRoom = 5;

// Users: ids are fixed so that stamps and physician links can name them.
inline constexpr int kAdminUser = 1;
inline constexpr int kDoctorUser = 2;
inline constexpr int kPharmacyUser = 5;

// Whether the look-up rows are there already (SYS_COMPANYLIST row 1).
bool hasReference(const SqlRunner& sql);
void seedReference(RowWriter& w, const QDateTime& createdAt);

// The demo's own admissions with everything hanging on them.
void seedAdmissions(RowWriter& w, const QDate& today);

} // namespace qor::hisdb::demo
