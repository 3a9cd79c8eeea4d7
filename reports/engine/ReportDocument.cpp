/*
 * Draws pages laid out by Report::run. The template, the background cache and the pages are shared
 * or moved in. paintPage draws the page's background at the paper's corner, then its items shifted
 * by the options' offset.
 */
#include "ReportDocument.h"

#include "Backgrounds.h"
#include "ItemPainter.h"

#include <QPainter>

namespace qor::report {

ReportDocument::ReportDocument(std::shared_ptr<const TemplateDef> definition,
                               std::shared_ptr<const BackgroundCache> backgrounds,
                               QVector<PlacedPage> pages, RenderOptions options)
    : def_(std::move(definition)), backgrounds_(std::move(backgrounds)), pages_(std::move(pages)),
      options_(options)
{
}

QString ReportDocument::title() const
{
    return def_ ? def_->name : QString();
}

QString ReportDocument::templatePageName(int page) const
{
    // No bounds check: page must exist, and a default-constructed document has no template.
    return def_->pages[pages_[page].templatePage].name;
}

void ReportDocument::paintPage(QPainter& painter, int index) const
{
    const PlacedPage& page = pages_[index];
    painter.save();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing
                           | QPainter::SmoothPixmapTransform);
    // The background is drawn before the offset, so it stays on the paper's corner and only the
    // items shift.
    if (options_.backgrounds && !page.background.isEmpty() && backgrounds_)
        backgrounds_->draw(painter, page.background, QRectF(QPointF(0, 0), page.size));
    painter.translate(options_.offsetMm);
    for (const Placed& p : page.items)
        if (options_.backgrounds || !p.item->form) {
            if (p.item->kind == ItemKind::Image) {
                if (!p.text.isEmpty() && backgrounds_)
                    backgrounds_->drawFitted(painter, p.text, p.rect);
                continue;
            }
            paintItem(painter, p, options_.backgrounds);
        }
    // Render hints and the translation do not leak into the caller's painter.
    painter.restore();
}

} // namespace qor::report
