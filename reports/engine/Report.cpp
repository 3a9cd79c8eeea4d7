/*
 * Runs a template into a ReportDocument. Report keeps an immutable template, per-page visibility,
 * box texts and background folders. run paginates with them, then turns each background and image
 * name into a file path loaded into a BackgroundCache. Every document shares that cache with the
 * Report.
 */
#include "Report.h"

#include "Backgrounds.h"
#include "Paginator.h"
#include "ReportError.h"
#include "TemplateLoader.h"

namespace qor::report {

Report::Report(TemplateDef definition)
    : def_(std::make_shared<const TemplateDef>(std::move(definition))),
      backgrounds_(std::make_shared<BackgroundCache>())
{
    // One visibility flag per template page, by position, starting from the page's hidden flag.
    for (const PageDef& p : def_->pages)
        visible_ << !p.hidden;
}

Report Report::fromFile(const QString& path)
{
    return Report(loadTemplate(path));
}

int Report::pageIndexOrThrow(const QString& page) const
{
    const int i = def_->pageIndex(page);
    if (i < 0)
        throw ReportError(QStringLiteral("The report %1 has no page %2.").arg(def_->name, page));
    return i;
}

void Report::setPageVisible(const QString& page, bool visible)
{
    visible_[pageIndexOrThrow(page)] = visible;
}

bool Report::isPageVisible(const QString& page) const
{
    return visible_[pageIndexOrThrow(page)];
}

void Report::showAllPages()
{
    visible_.fill(true);
}

void Report::setText(const QString& box, const QString& text)
{
    texts_.insert(box, text);
}

ReportDocument Report::run(const ReportData& data, const RenderOptions& options) const
{
    QVector<PlacedPage> pages = paginate(*def_, visible_, data, texts_);
    const QStringList dirs = backgroundDirs_ + QStringList{def_->backgroundDir};
    for (PlacedPage& page : pages) {
        // With backgrounds off, no path stays on the page and nothing is loaded.
        if (!options.backgrounds || page.background.isEmpty()) {
            page.background.clear();
            continue;
        }
        // Folders the caller sets come first. A ReportError from locate or load here leaves run,
        // unlike for pictures below.
        page.background = BackgroundCache::locate(page.background, dirs);
        backgrounds_->load(page.background);
    }
    // Pictures are optional: one the installation has not supplied prints nothing.
    for (PlacedPage& page : pages)
        for (Placed& p : page.items) {
            if (p.item->kind != ItemKind::Image)
                continue;
            QString path;
            try {
                path = BackgroundCache::locate(p.item->text, dirs);
                backgrounds_->load(path);
            } catch (const ReportError&) {
                path.clear();
            }
            // An image item's text becomes its resolved path. An empty path draws nothing.
            p.text = path;
        }
    return ReportDocument(def_, backgrounds_, std::move(pages), options);
}

} // namespace qor::report
