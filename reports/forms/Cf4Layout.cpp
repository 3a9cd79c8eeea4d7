#include "Cf4Layout.h"

#include "Report.h"

namespace qor::forms {

Cf4Layout cf4Layout(const QString& admittingDiagnosis, const QString& principalDiagnosis)
{
    const bool longer = admittingDiagnosis.trimmed().size() > kOrdinaryDiagnosisLength
        || principalDiagnosis.trimmed().size() > kOrdinaryDiagnosisLength;
    return longer ? Cf4Layout::LongDiagnosis : Cf4Layout::Ordinary;
}

void showCf4Layout(report::Report& frp_CF4, Cf4Layout layout)
{
    // Visibility stays with the template between prints, so all four pages are set each time.
    // The continuation sheet is never shown on its own: the flow brings it in when needed.
    const bool ordinary = layout == Cf4Layout::Ordinary;
    for (const char* page : {"page1", "page2"})
        frp_CF4.setPageVisible(QLatin1String(page), ordinary);
    for (const char* page : {"page3", "page4"})
        frp_CF4.setPageVisible(QLatin1String(page), !ordinary);
}

} // namespace qor::forms
