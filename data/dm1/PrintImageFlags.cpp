/*
 * Lists the print image's flag columns from the vocabulary tables: every sign and symptom, then
 * each exam slot that has a box, in table order.
 */
#include "Vocabulary.h"

#include "PrintImageFlags.h"

namespace qor::dm1 {

std::vector<const char*> printImageFlagColumns()
{
    std::vector<const char*> columns;
    for (const vocab::Finding& s : vocab::kSignsAndSymptoms)
        columns.push_back(s.column);
    for (const vocab::ExamSystem& system : vocab::kExamSystems)
        for (const vocab::Slot& slot : system.slot)
            if (slot.hasBox())
                columns.push_back(slot.column);
    return columns;
}

} // namespace qor::dm1
