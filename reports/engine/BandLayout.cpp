/*
 * Lays out a band's items for one data row and cuts measured bands at page breaks. placeItem takes
 * each item's text from itemText and wraps text items into lines. It then either shrinks a text
 * into its fixed box or stretches the box to the lines. measureBand grows the band to fit its
 * fixed items, then moves or stretches the growWithBand items to the new bottom. splitBand divides
 * such a measured band into a head above a cut and a tail whose coordinates start at the cut. All
 * positions are millimetres from the band's top, and kEps absorbs rounding in comparisons.
 */
#include "BandLayout.h"

#include "FontMap.h"
#include "ReportData.h"
#include "ValueFormat.h"
#include "WrappedText.h"

namespace qor::report {

namespace {

constexpr double kEps = 1e-6;

// Blank space a band keeps below an item, whatever the item grows to.
double gapBelow(const ItemDef& item, double bandHeight)
{
    // An item ending at 30 in a 40-high band keeps 10 below it; an item reaching past the band's
    // bottom keeps 0.
    return qMax(0.0, bandHeight - item.rect.bottom());
}

// Bottom of the last line that ends at or above `cut`, or the item's top when none does.
double lastLineBottomAbove(const Placed& p, double cut, int* linesAbove)
{
    // Line positions are shifted so the first shown line sits at the text top, which lets a tail
    // part starting at a later line measure from its own top.
    const double textTop = p.rect.top() + p.item->padding;
    const double first = p.lines->lineTop(p.firstLine);
    double bottom = p.rect.top();
    int n = 0;
    // The loop stops at the first line crossing the cut, so n counts only whole lines from the
    // start.
    for (int i = p.firstLine; i < p.firstLine + p.lineCount; ++i) {
        const double b = textTop + p.lines->lineBottom(i) - first;
        if (b > cut + kEps)
            break;
        bottom = b;
        ++n;
    }
    if (linesAbove)
        *linesAbove = n;
    return bottom;
}

// A box printed over a form cannot grow: its text gets smaller, down to a size still legible,
// and lines that still do not fit are left out rather than printed over the next box.
void shrinkIntoBox(Placed& p, double width)
{
    constexpr double kSmallestPoints = 5.0;
    const ItemDef& item = *p.item;
    const double room = item.rect.height() - 2 * item.padding;
    FontSpec font = item.font;
    // Steps of half a point, never below 5: a 9-point text that fits at 7.5 points is rewrapped
    // three times.
    while (p.lines->height(0, p.lineCount) > room + kEps && font.size > kSmallestPoints) {
        font.size = qMax(kSmallestPoints, font.size - 0.5);
        p.lines = std::make_shared<WrappedText>(p.text, layoutFont(font), width, item.wrap);
        p.lineCount = p.lines->lineCount();
    }
    // If the text is still too tall at 5 points, trailing lines are dropped, but one line always
    // stays even when it overflows.
    while (p.lineCount > 1 && p.lines->height(0, p.lineCount) > room + kEps)
        --p.lineCount;
}

bool splitsBetweenLines(const Placed& p)
{
    // Only stretching texts with lines can be cut between lines; any other item moves whole.
    return p.item->stretch && p.lines && p.lineCount > 0;
}

} // namespace

QString itemText(const ItemDef& item, const ValueContext& ctx)
{
    // A named box takes the caller's value, and falls back to the item's own text when boxes has
    // no entry for it.
    if (!item.box.isEmpty())
        return ctx.boxes.value(item.box, item.text);
    if (item.dataset.isEmpty())
        return item.text;
    // The band's own dataset reads the row being laid out; any other dataset reads its current
    // row.
    const bool inBand = item.dataset.compare(ctx.bandDataset, Qt::CaseInsensitive) == 0;
    const int row = inBand ? ctx.bandRow : ctx.data.currentRow(item.dataset);
    // A row out of range gives an empty text rather than an error.
    if (row < 0 || row >= ctx.data.rowCount(item.dataset))
        return {};
    return formatValue(ctx.data.value(item.dataset, row, item.field), item.format);
}

Placed placeItem(const ItemDef& item, const ValueContext& ctx)
{
    Placed p;
    p.item = &item;
    p.rect = item.rect;
    if (item.isShape())
        return p;
    p.text = itemText(item, ctx);
    // Ticks, digits and images keep their raw text and their template box, without wrapping.
    if (item.kind != ItemKind::Text || p.text.isEmpty())
        return p;
    // The 0.1 floor keeps the wrap width positive when the padding is as wide as the item.
    const double width = qMax(0.1, item.rect.width() - 2 * item.padding);
    p.lines = std::make_shared<WrappedText>(p.text, layoutFont(item.font), width, item.wrap);
    p.lineCount = p.lines->lineCount();
    if (item.shrink)
        shrinkIntoBox(p, width);
    // Runs after any shrinking. A stretched box never gets shorter than its template height.
    if (item.stretch)
        p.rect.setHeight(qMax(item.rect.height(), p.lines->height(0, p.lineCount) + 2 * item.padding));
    return p;
}

BandCut measureBand(const BandDef& band, const ValueContext& ctx)
{
    BandCut cut;
    cut.height = band.height;
    cut.items.reserve(band.items.size());
    for (const ItemDef& item : band.items) {
        cut.items << placeItem(item, ctx);
        // For example, in a 40-high band an item at 20–30 that stretches to a bottom of 55 raises
        // the band height to 65, keeping its gap of 10.
        if (!item.growWithBand)
            cut.height = qMax(cut.height, cut.items.last().rect.bottom() + gapBelow(item, band.height));
    }
    // A second pass is needed because growWithBand items follow the final height, which is known
    // only after every fixed item is placed.
    for (Placed& p : cut.items) {
        if (!p.item->growWithBand)
            continue;
        const double bottom = cut.height - gapBelow(*p.item, band.height);
        // A rule across the band stays level and moves down; an upright one reaches down.
        if (p.item->kind == ItemKind::Line && p.item->rect.height() == 0)
            p.rect.moveTop(bottom);
        else
            p.rect.setBottom(bottom);
    }
    return cut;
}

bool splitBand(const BandCut& band, double at, BandCut& head, BandCut& tail)
{
    // Lower the cut until no item straddles it except between two lines of a text.
    double cut = at;
    // The search repeats because lowering the cut for one item can make a higher item straddle the
    // new cut.
    for (bool lowered = true; lowered;) {
        lowered = false;
        for (const Placed& p : band.items) {
            if (p.item->growWithBand || p.rect.bottom() <= cut + kEps || p.rect.top() >= cut - kEps)
                continue;
            // A stretching text may be cut below its last whole line above the cut; any other item
            // pushes the cut up to its own top and goes whole to the tail.
            const double c = splitsBetweenLines(p) ? lastLineBottomAbove(p, cut, nullptr) : p.rect.top();
            if (c < cut - kEps) {
                cut = c;
                lowered = true;
            }
        }
    }
    // Nothing fits above the cut, either because a straddling item starts at the band's top or
    // because its first line is taller than the cut.
    if (cut <= kEps)
        return false;

    head = BandCut{cut, {}};
    // The tail starts at the height left below the cut and grows to its lowest item, because a
    // split text gains fresh padding.
    tail = BandCut{band.height - cut, {}};
    for (const Placed& p : band.items) {
        // These items are divided by geometry: each side keeps the part of the rectangle that lies
        // on that side.
        if (p.item->growWithBand) {
            if (p.rect.top() < cut - kEps) {
                Placed a = p;
                a.rect.setBottom(qMin(p.rect.bottom(), cut));
                head.items << a;
            }
            if (p.rect.bottom() > cut + kEps) {
                Placed b = p;
                b.rect = QRectF(p.rect.left(), qMax(0.0, p.rect.top() - cut), p.rect.width(),
                                p.rect.bottom() - qMax(cut, p.rect.top()));
                tail.items << b;
            }
        } else if (p.rect.bottom() <= cut + kEps) {
            head.items << p;
        } else if (p.rect.top() >= cut - kEps) {
            Placed b = p;
            b.rect.translate(0, -cut);
            tail.items << b;
        } else {
            // Lines above the cut go to the head; the rest go to the tail with the same padding on
            // top.
            int above = 0;
            lastLineBottomAbove(p, cut, &above);
            const double pad = p.item->padding;
            Placed a = p;
            a.lineCount = above;
            a.rect.setHeight(pad + p.lines->height(p.firstLine, above));
            head.items << a;
            Placed b = p;
            b.firstLine = p.firstLine + above;
            b.lineCount = p.lineCount - above;
            // The two pads cancel out. Example: top 10, padding 1, 5 mm lines, cut 22 puts 2 lines
            // above, and restTop is 10+1+10−0−1−22 = −2, clamped to 0.
            const double restTop = p.rect.top() + pad + p.lines->lineTop(b.firstLine)
                                   - p.lines->lineTop(p.firstLine) - pad - cut;
            b.rect = QRectF(p.rect.left(), qMax(0.0, restTop), p.rect.width(),
                            2 * pad + p.lines->height(b.firstLine, b.lineCount));
            tail.items << b;
        }
    }
    for (const Placed& p : tail.items)
        tail.height = qMax(tail.height, p.rect.bottom());
    return true;
}

} // namespace qor::report
