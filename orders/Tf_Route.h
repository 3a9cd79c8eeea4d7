#pragma once
#include "NamedEntryDialog.h"

// "Add Route": a route the hospital's list lacks, in upper case.
class Tf_Route : public NamedEntryDialog {
    Q_OBJECT
public:
    explicit Tf_Route(QWidget* parent = nullptr);
};

extern Tf_Route* f_Route;
