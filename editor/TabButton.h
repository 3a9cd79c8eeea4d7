#pragma once
#include <QPushButton>

namespace qor::editor {

// A command button of an editor tab, named after its component for tests and scripts.
inline QPushButton* tabButton(const char* name, const QString& caption, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setMinimumHeight(30);
    return b;
}

} // namespace qor::editor
