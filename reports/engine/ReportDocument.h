#pragma once
#include "TemplateModel.h"

#include <QPointF>
#include <QVector>
#include <memory>

class QPainter;

namespace qor::report {

class BackgroundCache;
class WrappedText;

// How the pages go onto paper. Preprinted forms print without backgrounds and without the
// template's own captions and lines, shifted to meet the paper's boxes.
struct RenderOptions {
    bool backgrounds = true;
    QPointF offsetMm;
};

// One item with its value, where it landed on a page. A text may show only some of its
// lines when a page break cut it.
struct Placed {
    const ItemDef* item = nullptr;
    QRectF rect;
    QString text;
    std::shared_ptr<const WrappedText> lines;
    int firstLine = 0;
    int lineCount = 0;
};

struct PlacedPage {
    int templatePage = -1;
    bool continuation = false;
    QSizeF size;
    QString background; // file path; empty = none
    QVector<Placed> items;
};

// A run of a template: every page laid out, ready to paint on any device as many times as
// needed (preview redraws, printing, export).
class ReportDocument {
public:
    ReportDocument() = default;
    ReportDocument(std::shared_ptr<const TemplateDef> definition,
                   std::shared_ptr<const BackgroundCache> backgrounds, QVector<PlacedPage> pages,
                   RenderOptions options);

    QString title() const;
    int pageCount() const { return int(pages_.size()); }
    QSizeF pageSizeMm(int page) const { return pages_[page].size; }
    const PlacedPage& page(int page) const { return pages_[page]; }
    QString templatePageName(int page) const;
    const RenderOptions& options() const { return options_; }

    // painter's unit is the millimetre, its origin the page's top-left corner.
    void paintPage(QPainter& painter, int page) const;

private:
    std::shared_ptr<const TemplateDef> def_;
    std::shared_ptr<const BackgroundCache> backgrounds_;
    QVector<PlacedPage> pages_;
    RenderOptions options_;
};

} // namespace qor::report
