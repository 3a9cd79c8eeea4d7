#pragma once
#include "ReportDocument.h"

#include <QString>

namespace qor {
struct Config;
}

namespace qor::forms {

// How a form goes onto paper: over its drawn or scanned background on plain paper, or onto
// the hospital's preprinted forms without it, shifted to meet their boxes.
struct FormPrintSettings {
    bool backgrounds = true;
    QPointF offsetMm;

    report::RenderOptions renderOptions() const { return {backgrounds, offsetMm}; }
};

// From config.txt: "printbackgrounds:" (yes or no) and "printoffset:" ("X,Y" in millimetres,
// right and down) for every form; "printbackgrounds.cf4:" and "printoffset.cf4:" for one
// form (by its document name) win over them. Throws ReportError on a value it cannot read.
FormPrintSettings formPrintSettings(const Config& config, const QString& document);

} // namespace qor::forms
