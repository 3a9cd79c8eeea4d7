// A full-size ICD-10 list for searching benchmarks: the demo's real codes stay, and codes of
// the ICD-10 shape with titles built from a clinical vocabulary fill the list up.
#include "DbError.h"
#include "HisDb.h"
#include "RowWriter.h"

#include <QSet>
#include <iterator>

namespace qor::hisdb {

namespace {

const char* const kConditions[] = {
    "ABSCESS", "ACUTE INFLAMMATION", "CHRONIC INFLAMMATION", "BENIGN NEOPLASM", "MALIGNANT NEOPLASM",
    "CYST", "ULCER", "FRACTURE", "DISLOCATION", "SPRAIN AND STRAIN", "OPEN WOUND", "SUPERFICIAL INJURY",
    "BURN OF SECOND DEGREE", "HAEMORRHAGE", "INFARCTION", "STENOSIS", "OBSTRUCTION", "CALCULUS",
    "HYPERPLASIA", "ATROPHY", "ACQUIRED DEFORMITY", "CONGENITAL MALFORMATION", "TUBERCULOSIS",
    "CANDIDIASIS", "VIRAL INFECTION", "BACTERIAL INFECTION", "CELLULITIS", "CONTUSION", "CRUSHING INJURY",
    "FOREIGN BODY", "NEURALGIA", "PARALYSIS", "OTHER DISORDER", "INSUFFICIENCY", "FAILURE", "EFFUSION",
    "FISTULA", "POLYP", "ANEURYSM", "THROMBOSIS", "EMBOLISM", "VARICES", "ECZEMA", "DERMATITIS", "LIPOMA",
    "HAEMANGIOMA", "CARCINOMA IN SITU", "SECONDARY MALIGNANT NEOPLASM", "NEOPLASM OF UNCERTAIN BEHAVIOUR",
    "ARTHROSIS", "OSTEOMYELITIS", "NECROSIS", "HYPERTROPHY", "PROLAPSE", "LACERATION",
    "TRAUMATIC AMPUTATION", "ENLARGEMENT", "PAIN", "ANOMALY", "INJURY OF BLOOD VESSELS",
};

const char* const kSites[] = {
    "HEAD", "SCALP", "EYELID", "CONJUNCTIVA", "LIP", "TONGUE", "TONSIL", "LARYNX", "TRACHEA", "BRONCHUS",
    "LUNG", "PLEURA", "HEART", "AORTA", "OESOPHAGUS", "STOMACH", "DUODENUM", "SMALL INTESTINE", "COLON",
    "RECTUM", "ANUS", "LIVER", "GALLBLADDER", "PANCREAS", "SPLEEN", "KIDNEY", "URETER", "BLADDER", "URETHRA",
    "PROSTATE", "TESTIS", "OVARY", "UTERUS", "CERVIX UTERI", "BREAST", "THYROID GLAND", "ADRENAL GLAND",
    "BRAIN", "SPINAL CORD", "SHOULDER", "UPPER ARM", "ELBOW", "FOREARM", "WRIST AND HAND", "FINGER", "HIP",
    "THIGH", "KNEE", "LOWER LEG", "ANKLE AND FOOT", "TOE", "THORACIC SPINE", "LUMBAR SPINE", "PELVIS",
    "SKIN OF TRUNK", "EXTERNAL EAR", "NOSE", "NASAL SINUS", "BONE MARROW", "LYMPH NODE",
};

const char* const kQualifiers[] = {
    "", ", UNSPECIFIED", ", RIGHT SIDE", ", LEFT SIDE", ", BILATERAL", ", RECURRENT",
    ", INITIAL ENCOUNTER", ", SUBSEQUENT ENCOUNTER", " WITH COMPLICATION", " WITHOUT COMPLICATION",
};

// ICD-10 has no chapter under U for ordinary use.
const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTVWXYZ";
constexpr int kLetterCount = int(sizeof(kLetters)) - 1;
constexpr int kCategories = kLetterCount * 100;
constexpr int kCandidates = kCategories * 11; // each category, then its subcategories .0 to .9

// Candidate i: every category first (A00, B00, ... Z99), then their .0 subcategories, and so
// on, so that any count of codes spreads over all the letters.
QString candidateCode(int i)
{
    const int category = i % kCategories;
    const int sub = i / kCategories - 1;
    QString code = QLatin1Char(kLetters[category % kLetterCount])
        + QStringLiteral("%1").arg(category / kLetterCount, 2, 10, QLatin1Char('0'));
    if (sub >= 0)
        code += QLatin1Char('.') + QString::number(sub);
    return code;
}

QString candidateTitle(int i)
{
    const int conditions = int(std::size(kConditions));
    const int sites = int(std::size(kSites));
    const int qualifiers = int(std::size(kQualifiers));
    // strides prime to the vocabularies' sizes, so neighbouring codes read differently
    const int condition = (i * 7) % conditions;
    const int site = (i * 11 + i / conditions) % sites;
    const int qualifier = (i / (conditions * sites) + i * 3) % qualifiers;
    return QStringLiteral("%1 OF %2%3")
        .arg(QLatin1String(kConditions[condition]), QLatin1String(kSites[site]),
             QLatin1String(kQualifiers[qualifier]));
}

} // namespace

int addIcdList(QSqlDatabase& db, Engine engine, int total)
{
    if (engine == Engine::MsSql)
        throw DbError(QStringLiteral("hisdb writes to SQLite or PostgreSQL only"));
    if (total < 1 || total > kCandidates)
        throw DbError(QStringLiteral("The ICD list can hold 1 to %1 codes").arg(kCandidates));
    RowWriter w(db, engine);
    const SqlRunner& sql = w.sql();
    int added = 0;
    sql.inTransaction([&] {
        QSet<QString> present;
        QSqlQuery codes = sql.exec(QStringLiteral("SELECT CODE FROM HIS_ICDCODE"));
        while (codes.next())
            present.insert(codes.value(0).toString().trimmed().toUpper());
        qint64 id = sql.scalar(QStringLiteral("SELECT COALESCE(MAX(ID), 0) FROM HIS_ICDCODE")).toLongLong();
        for (int i = 0; i < kCandidates && present.size() < total; ++i) {
            const QString code = candidateCode(i);
            if (present.contains(code))
                continue;
            present.insert(code);
            // one code in a hundred has been withdrawn, as lists that are kept up to date have
            w.insert(QStringLiteral("HIS_ICDCODE"), {{QStringLiteral("ID"), ++id},
                                                     {QStringLiteral("CODE"), code},
                                                     {QStringLiteral("DESCRIPTION"), candidateTitle(i)},
                                                     {QStringLiteral("CANCELLED"), i % 100 == 99 ? "Y" : "N"}});
            ++added;
        }
    });
    // On PostgreSQL the new codes wait in the trigram indexes' pending lists, which make the
    // planner shun the indexes, until a vacuum merges them.
    sql.exec(engine == Engine::Postgres ? QStringLiteral("VACUUM ANALYZE HIS_ICDCODE") : QStringLiteral("ANALYZE"));
    return added;
}

} // namespace qor::hisdb
