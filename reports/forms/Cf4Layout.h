#pragma once
#include <QString>

namespace qor::report {
class Report;
}

namespace qor::forms {

// The two layouts of the CF4 front page: pages 1 and 2, or pages 3 and 4 whose diagnosis boxes
// are twice as tall.
enum class Cf4Layout { Ordinary, LongDiagnosis };

// A diagnosis longer than this, blanks around it not counted, needs the tall boxes.
inline constexpr int kOrdinaryDiagnosisLength = 108;

Cf4Layout cf4Layout(const QString& admittingDiagnosis, const QString& principalDiagnosis);

// Shows the layout's two pages of frp_CF4 and hides the other two.
void showCf4Layout(report::Report& frp_CF4, Cf4Layout layout);

} // namespace qor::forms
