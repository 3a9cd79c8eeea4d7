#pragma once
#include <QString>
#include <QStringList>

namespace qor {
class Dataset;
}

// What the supplementary documents copy from the clinical summary, as plain functions on the
// datasets. A copy never replaces what the user wrote unless asked to (`replace`): without it,
// a target is filled only while it is blank. A copied text longer than its column is cut to
// the column and its field named in `shortened`, so the save that follows cannot fail on it.
namespace qor::documents {

struct CopyResult {
    QStringList shortened; // captions of the fields whose copy was cut, in copy order
};

// Puts text into the column unless the column holds something and replace is false.
void copyInto(Dataset& target, const QString& column, const QString& text, bool replace, const QString& caption,
              CopyResult& result);

// Each checked finding of the examination system (boxes only), caption followed by ";".
QString examFindings(const Dataset& summary, int system);
// The medical abstract's physical assessment: per system with findings its heading, the
// findings, and a line break.
QString physicalAssessment(const Dataset& summary);
// Each order: "mm/dd/yyyy - ", a line break, the order's text and a line break.
QString courseInTheWard(Dataset& orders);
// Each medicine line: generic description, a blank, its dosage description (DOSAGEDESC:
// quantity and form, dosage, frequency, route), a line break.
QString medicationLines(Dataset& drugs);
// "systolic/diastolic".
QString bloodPressure(const Dataset& summary);

// Discharge summary: the brief clinical history and the course in the ward, only on replace.
void fillDischargeSummary(Dataset& document, const Dataset& summary, Dataset* orders, bool replace,
                          CopyResult& result);
// OB history and PE: examination texts, LMP, OB score, history and vital signs, on replace.
void fillObHistory(Dataset& document, const Dataset& summary, bool replace, CopyResult& result);
// Medical abstract: assessment, history and medicines on replace; the admission's diagnoses
// while blank, or on replace.
void fillMedicalAbstract(Dataset& document, const Dataset& summary, const Dataset& admission, Dataset* drugs,
                         bool replace, CopyResult& result);
// Patient's clinical record: history, neuro exam, vital signs and present illness on replace;
// the chief complaint while blank, or on replace.
void fillClinicalRecord(Dataset& document, const Dataset& summary, const Dataset& hospitalRecord, bool replace,
                        CopyResult& result);
// CF3: LMP and the obstetric history, each only while blank.
void fillCf3(Dataset& document, const Dataset& summary, CopyResult& result);

// The notice naming the shortened fields.
QString shortenedNotice(const QStringList& fields);

} // namespace qor::documents
