#pragma once
#include "DocumentFill.h"

#include <QDateTime>
#include <QString>

namespace qor {
class Dataset;
}

// What the referral form and letter take from the admission, the hospital and the CF4, as
// plain functions on the datasets. Composed texts break their lines with CR LF, as the
// hospital system's memo columns do, and carry no other control character. A text longer than
// its column is cut to it and named in the CopyResult, so the save that follows cannot fail.
namespace qor::documents {

// The sex choices of the referral pages, as the hospital system writes them.
void fillGenderChoices(Dataset& tb_gender);

// CR LF for every line break, whatever the source used; other control characters dropped.
QString memoText(const QString& text);

// The hospital's address: street, barangay, city, province and zip code joined by ", ".
QString hospitalAddress(const Dataset& company);

// The form's opening fill: the admission, the patient, the attending physician and the
// hospital each time; the receiving physician, the date and the time of referral only while
// they are empty, so what the user entered survives the next opening.
void fillReferralForm(Dataset& form, qint64 admissionId, const Dataset& admission, const Dataset& company,
                      const QString& receivingPhysician, const QDateTime& now, CopyResult& result);

// The letter's opening fill: the patient and the hospital's insurer representative each time;
// the date and time of referral only while empty.
void fillReferralLetter(Dataset& letter, qint64 admissionId, const Dataset& admission, const Dataset& company,
                        const QDateTime& now, CopyResult& result);

// The nine examination lines of the letter (general survey, vital signs, HEENT, chest, heart,
// abdomen, genito-urinary, skin, neurological), CR LF between them. A system lists every
// checked finding followed by its free text; "Essentially Normal" only when no finding is
// checked.
QString referralExamination(const Dataset& summary);
// Each order: its date, "-", a line break, the order and a line break.
QString referralCourse(Dataset& orders);
// One medicine a line: generic description, quantity, dosage, frequency and route.
QString referralMedicines(Dataset& drugs);

// "Copy Info from CF4" on the letter: the history of present illness, the final diagnosis and
// the medicines always; the course in the ward when the admission has orders (orders open and
// not empty); the examination when a stored summary is given.
void copyLetterFromSummary(Dataset& letter, const QString& presentIllness, const Dataset& admission, Dataset& orders,
                           Dataset& drugs, const Dataset* summary, CopyResult& result);

} // namespace qor::documents
