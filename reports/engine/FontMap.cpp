#include "FontMap.h"

#include <QFontDatabase>
#include <QHash>
#include <cmath>

namespace qor::report {

namespace {

struct StandIn {
    const char* family;
    const char* candidates[2];
};

// Windows form fonts and the Debian fonts drawn to the same widths.
constexpr StandIn kStandIns[] = {
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Arial Narrow", {"Liberation Sans Narrow", "Liberation Sans"}},
    {"Tahoma", {"Liberation Sans", "DejaVu Sans"}},
    {"Verdana", {"DejaVu Sans", "Liberation Sans"}},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
};

} // namespace

QString resolveFontFamily(const QString& family)
{
    // Misses are cached too, so a family that is not installed is looked up only once.
    static QHash<QString, QString> cache;
    const auto hit = cache.constFind(family);
    if (hit != cache.constEnd())
        return *hit;
    QString chosen = family;
    if (!QFontDatabase::hasFamily(family)) {
        for (const StandIn& s : kStandIns) {
            if (family.compare(QLatin1String(s.family), Qt::CaseInsensitive) != 0)
                continue;
            // The first installed candidate wins.
            for (const char* c : s.candidates)
                if (QFontDatabase::hasFamily(QLatin1String(c))) {
                    chosen = QLatin1String(c);
                    break;
                }
            break;
        }
    }
    cache.insert(family, chosen);
    return chosen;
}

QFont layoutFont(const FontSpec& font)
{
    QFont f(resolveFontFamily(font.family));
    // Example: a 10-point font is 10 × 25.4/72 ≈ 3.528 mm, × 100 = 352.8, rounded to 353 pixels,
    // with 1 as the minimum.
    f.setPixelSize(qMax(1, int(std::lround(font.size * kMmPerPoint * kUnitsPerMm))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    // Hinting would fit glyphs to one device's pixel grid and break lines differently elsewhere.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    return f;
}

} // namespace qor::report
