// The pages of the supplementary and referral documents.
#include "Tf_RFA.h"

#include <QLabel>
#include <QVBoxLayout>

// Builds a placeholder page: the heading in bold at 1.15 times the label's point size, held at the
// top by the stretch below it.
QWidget* Tf_RFA::buildDocumentTab(const QString& heading)
{
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* title = new QLabel(heading, page);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.15);
    title->setFont(f);
    layout->addWidget(title);
    layout->addStretch(1);
    return page;
}
