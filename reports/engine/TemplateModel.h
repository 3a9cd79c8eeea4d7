#pragma once
#include <QColor>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>
#include <memory>

// A report template as read from its JSON file. All geometry is in millimetres: page items
// from the page's top-left corner, band items from the page's left edge and the band's top.
namespace qor::report {

// An image is a picture file named by its text (an installation's logo, say), looked up
// where the backgrounds are; a picture that is not there leaves its place empty.
enum class ItemKind { Text, Tick, Digit, Line, Rect, Image };

struct FontSpec {
    QString family = QStringLiteral("Tahoma");
    double size = 8; // points
    bool bold = false;
    bool italic = false;
};

struct ItemDef {
    ItemKind kind = ItemKind::Text;
    QRectF rect; // a line runs from the top-left corner to the bottom-right one

    // The value: a data field, a named box the caller fills, or fixed text (also the box's
    // text while the caller has set none).
    QString dataset;
    QString field;
    QString box;
    QString text;
    QString format;

    FontSpec font;
    Qt::Alignment hAlign = Qt::AlignLeft;
    Qt::Alignment vAlign = Qt::AlignTop;
    bool wrap = true;
    double padding = 0.3;

    bool stretch = false;      // grows with its wrapped text, pushing the band's bottom down
    bool shrink = false;       // a fixed box: smaller type until the text fits, then cut
    bool growWithBand = false; // lines and boxes that reach down to the band's bottom
    bool frame = false;        // outlines its own box (each box, for digits)
    bool form = false;         // part of the drawn form: left out on preprinted paper
    bool repeat = false;       // also on the continuation pages of its page

    int boxes = 1;             // digits: equal boxes the characters are spread over
    double gap = 0;            // digits: space between boxes
    bool fillFromRight = false;

    double penWidth = 0.2;
    QColor color = Qt::black;
    QColor fill;               // rectangles; invalid = not filled

    bool isShape() const { return kind == ItemKind::Line || kind == ItemKind::Rect; }
};

struct BandDef {
    QString name;
    QString dataset;  // empty: printed once; otherwise once per row
    double top = -1;  // earliest start on its own page; negative = right after the band before
    double height = 0;
    QVector<ItemDef> items;
    std::shared_ptr<BandDef> header; // before the first row, even when there are no rows
    bool repeatHeader = true;        // again on each continuation page the rows run onto
};

// Bands stacked top to bottom; what does not fit runs onto continuation pages.
struct FlowDef {
    bool present = false;
    double top = 0;
    double bottom = 0;
    double continueTop = 0; // where the flow resumes on a continuation page
    QVector<BandDef> bands;
};

struct PageDef {
    QString name;
    QSizeF size;
    QMarginsF margins;
    QString background; // file name, looked up in the background folders
    bool hidden = false;
    QVector<ItemDef> items;
    FlowDef flow;
    QString continuation; // page used when the flow overflows; empty = this page repeated bare
};

struct TemplateDef {
    QString name;
    QString dir;           // folder of the template file
    QString backgroundDir; // the shipped backgrounds
    QVector<PageDef> pages;

    int pageIndex(const QString& name) const
    {
        for (int i = 0; i < pages.size(); ++i)
            if (pages[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};

} // namespace qor::report
