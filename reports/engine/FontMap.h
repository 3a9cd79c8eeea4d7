#pragma once
#include "TemplateModel.h"

#include <QFont>

namespace qor::report {

// Layout works in hundredths of a millimetre, whatever the device, so that the preview, a
// printer and a PDF break lines and pages at the same places.
inline constexpr double kUnitsPerMm = 100.0;

// The named family when installed, else its installed metric-compatible stand-in
// (Arial -> Liberation Sans, Arial Narrow -> Liberation Sans Narrow, Tahoma -> Liberation Sans).
QString resolveFontFamily(const QString& family);

// The font of a template item, sized in layout units.
QFont layoutFont(const FontSpec& font);

// One point in millimetres.
inline constexpr double kMmPerPoint = 25.4 / 72.0;

} // namespace qor::report
