/*
 * Lays out a template's visible pages as placed items, page by page. paginate feeds each visible
 * page in order to one Paginator. The Paginator places the page's own items, then measures the
 * flow's bands one instance at a time and stacks them down from a cursor. When a band does not
 * fit, it opens a continuation page and goes on there. The calls share the last entry of pages_,
 * the cursor, the bottom limit, fresh_ (the current page holds no band yet) and flowPage_, the
 * page whose flow is running.
 */
#include "Paginator.h"

#include "BandLayout.h"
#include "ReportData.h"

namespace qor::report {

namespace {

// Tolerance for comparing millimetre heights, so that a band filling the room exactly is not
// pushed on by rounding.
constexpr double kEps = 1e-6;

class Paginator {
public:
    Paginator(const TemplateDef& def, const ReportData& data, const QHash<QString, QString>& boxes)
        : def_(def), data_(data), boxes_(boxes)
    {
    }

    // Places every item of the template page, then its flow. flowPage_ stays pointing at the last
    // page that had a flow.
    void addPage(int index)
    {
        const PageDef& page = def_.pages[index];
        // A page's first sheet keeps all of its items and its own background.
        startPage(index, false, page.background, [](const ItemDef&) { return true; });
        if (!page.flow.present)
            return;
        // Continuations read their page and room from this page, not from whichever sheet is last.
        flowPage_ = &page;
        cursor_ = page.flow.top;
        bottom_ = page.flow.bottom;
        // A new flow counts as fresh, so a first band taller than the whole area is cut here
        // instead of being moved.
        fresh_ = true;
        for (const BandDef& band : page.flow.bands)
            placeBand(band);
    }

    // Moves the pages out, which leaves this Paginator with none.
    QVector<PlacedPage> takePages() { return std::move(pages_); }

private:
    // Appends a sheet for template page index and places the items that keep accepts. The new
    // sheet becomes the target of every later put.
    template <typename Keep>
    void startPage(int index, bool continuation, const QString& background, Keep keep)
    {
        const PageDef& page = def_.pages[index];
        PlacedPage out;
        out.templatePage = index;
        out.continuation = continuation;
        out.size = page.size;
        out.background = background;
        // Page items are valued outside any band: no dataset and row -1.
        const ValueContext ctx{data_, boxes_, {}, -1};
        for (const ItemDef& item : page.items)
            if (keep(item))
                out.items << placeItem(item, ctx);
        pages_ << out;
    }

    // A named continuation page brings its own background and items; otherwise the page
    // repeats bare, with only the items marked to repeat.
    void startContinuation()
    {
        const PageDef& from = *flowPage_;
        // A named continuation gets all its items and its background, and its flow area, or else
        // its margins, as the room. Its own bands are not placed: the overflowing flow goes on
        // there.
        if (!from.continuation.isEmpty()) {
            const int index = def_.pageIndex(from.continuation);
            const PageDef& cont = def_.pages[index];
            startPage(index, true, cont.background, [](const ItemDef&) { return true; });
            cursor_ = cont.flow.present ? cont.flow.top : cont.margins.top();
            bottom_ = cont.flow.present ? cont.flow.bottom : cont.size.height() - cont.margins.bottom();
        } else {
            // A bare repeat of the flowing page: no background, only repeat items, starting at
            // continueTop.
            startPage(def_.pageIndex(from.name), true, QString(),
                      [](const ItemDef& item) { return item.repeat; });
            cursor_ = from.flow.continueTop;
            bottom_ = from.flow.bottom;
        }
        fresh_ = true;
    }

    // The room a fresh continuation would give. It must match the cursor and bottom that
    // startContinuation sets. Example: flow bottom 280 and continueTop 20 give 260.
    double continuationRoom() const
    {
        const PageDef& from = *flowPage_;
        if (from.continuation.isEmpty())
            return from.flow.bottom - from.flow.continueTop;
        const PageDef& cont = def_.pages[def_.pageIndex(from.continuation)];
        return cont.flow.present ? cont.flow.bottom - cont.flow.top
                                 : cont.size.height() - cont.margins.bottom() - cont.margins.top();
    }

    // Cut items sit relative to the band's top. Moving them down by the cursor places them on the
    // last sheet.
    void put(const BandCut& cut)
    {
        PlacedPage& page = pages_.last();
        for (Placed p : cut.items) {
            p.rect.translate(0, cursor_);
            page.items << p;
        }
        cursor_ += cut.height;
        fresh_ = false;
    }

    // Puts a band instance at the cursor, on as many pages as it takes. A band that a fresh
    // page could hold moves there whole; otherwise it is cut between text lines.
    void place(BandCut cut, const BandCut* header)
    {
        // Each pass either puts the rest of the band and returns, or puts part of it and opens a
        // page.
        for (;;) {
            const double room = bottom_ - cursor_;
            if (cut.height <= room + kEps) {
                put(cut);
                return;
            }
            // A repeated header goes first on the next page, so it comes off that page's room.
            const double freshRoom = continuationRoom() - (header ? header->height : 0);
            // A band that a fresh page could hold is moved whole. Example: room 30, band 50, fresh
            // room 250 means the band goes to the next page. A band of 300 is cut: its first 30
            // stay here.
            if (fresh_ || cut.height > freshRoom + kEps) {
                BandCut head, tail;
                // When nothing can be cut (no room, or splitBand finds no line to break at), a
                // page that already holds bands just gives way to a new one.
                if (room > kEps && splitBand(cut, room, head, tail)) {
                    put(head);
                    cut = tail;
                } else if (fresh_) {
                    put(cut); // one item taller than a page: printed as far as the paper goes
                    return;
                }
            }
            startContinuation();
            if (header) {
                put(*header);
                // The header alone does not count as content. A band that cannot be cut after it
                // is then put whole by the fresh_ case, instead of opening page after page.
                fresh_ = true;
            }
        }
    }

    void placeBand(const BandDef& band)
    {
        // top is the lowest start of a band on the first sheet only. The cursor never moves up,
        // and continuations ignore top.
        if (band.top >= 0 && !pages_.last().continuation)
            cursor_ = qMax(cursor_, band.top);
        if (band.dataset.isEmpty()) {
            // A band without a dataset is placed once, with no header.
            place(measureBand(band, {data_, boxes_, {}, -1}), nullptr);
            return;
        }
        const int rows = data_.rowCount(band.dataset);
        BandCut header;
        if (band.header) {
            header = measureBand(*band.header, {data_, boxes_, {}, -1});
            // A header never stays alone at the foot of a page.
            if (rows > 0) {
                // The first row is measured only to test whether the header and that row fit
                // together.
                const BandCut first = measureBand(band, {data_, boxes_, band.dataset, 0});
                const double both = header.height + first.height;
                // Opens a page only if the header and first row would fit on a fresh one. Example:
                // room 15, header 8, row 12 gives 20 > 15, so a new page.
                if (!fresh_ && both > bottom_ - cursor_ + kEps && both <= continuationRoom() + kEps)
                    startContinuation();
            }
            place(header, nullptr);
        }
        // Without repeatHeader, the header shows only once, before the first row.
        const BandCut* repeated = band.header && band.repeatHeader ? &header : nullptr;
        for (int row = 0; row < rows; ++row)
            place(measureBand(band, {data_, boxes_, band.dataset, row}), repeated);
    }

    const TemplateDef& def_;
    const ReportData& data_;
    const QHash<QString, QString>& boxes_;
    QVector<PlacedPage> pages_;
    const PageDef* flowPage_ = nullptr;
    double cursor_ = 0;
    double bottom_ = 0;
    bool fresh_ = true;
};

} // namespace

// An index past the end of visible falls back to the page's own hidden flag.
QVector<PlacedPage> paginate(const TemplateDef& def, const QVector<bool>& visible,
                             const ReportData& data, const QHash<QString, QString>& boxes)
{
    Paginator p(def, data, boxes);
    for (int i = 0; i < def.pages.size(); ++i)
        if (visible.value(i, !def.pages[i].hidden))
            p.addPage(i);
    return p.takePages();
}

} // namespace qor::report
