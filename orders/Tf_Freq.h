#pragma once
#include "NamedEntryDialog.h"

// "Add Frequency": a frequency the hospital's list lacks, kept as typed.
class Tf_Freq : public NamedEntryDialog {
    Q_OBJECT
public:
    explicit Tf_Freq(QWidget* parent = nullptr);
};

extern Tf_Freq* f_Freq;
