/*
 * Reads a JSON report template into a TemplateDef and rejects the first fault with a ReportError.
 * Reader walks the JSON from the top: page, then items and item, then flow and band, with frame
 * added to a page's items. At each object it checks the allowed keys, each value's type and each
 * number's range. A message names the file, then the place, as in "page1.items[3]", then the
 * fault. The template's font is the default for every item. After all pages are read,
 * parseTemplate checks for duplicate names and missing continuation targets. loadTemplate passes
 * the file's folder so that backgrounds resolve beside the template.
 */
#include "TemplateLoader.h"

#include "ReportError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <initializer_list>

namespace qor::report {

namespace {

// Millimetres, points and counts on a sheet of paper: a number beyond ten metres is a typing
// fault, and one that would keep the layout cutting pages (almost) for ever.
constexpr double kLargestNumber = 10000;
// A flow area must hold something, or every band would need countless pages.
constexpr double kSmallestFlowMm = 1;

// Every entry is checked, so that a misspelt key in a template fails loudly instead of
// printing a field in the wrong place.
class Reader {
public:
    // source_ starts every message, so a fault can be traced to its file.
    explicit Reader(QString source) : source_(std::move(source)) {}

    // Never returns, so callers need no value after a fail.
    [[noreturn]] void fail(const QString& where, const QString& what) const
    {
        throw ReportError(QStringLiteral("%1: %2: %3").arg(source_, where, what));
    }

    void checkKeys(const QJsonObject& o, std::initializer_list<const char*> allowed,
                   const QString& where) const
    {
        QSet<QString> known;
        for (const char* k : allowed)
            known.insert(QLatin1String(k));
        // Any key outside the list fails, naming the first one met in the object's order.
        for (auto it = o.begin(); it != o.end(); ++it)
            if (!known.contains(it.key()))
                fail(where, QStringLiteral("unknown entry \"%1\"").arg(it.key()));
    }

    // An absent key gives fallback without a range check. A present one must be a JSON number
    // (null fails) within plus or minus kLargestNumber.
    double number(const QJsonObject& o, const char* key, double fallback, const QString& where) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isDouble())
            fail(where, QStringLiteral("\"%1\" must be a number").arg(QLatin1String(key)));
        return inRange(v.toDouble(), QLatin1String(key), where);
    }

    double inRange(double value, const QString& name, const QString& where) const
    {
        if (!std::isfinite(value) || std::abs(value) > kLargestNumber)
            fail(where, QStringLiteral("\"%1\" is out of range (at most %2)").arg(name).arg(kLargestNumber));
        return value;
    }

    // Only JSON true or false counts; absent gives fallback.
    bool flag(const QJsonObject& o, const char* key, bool fallback, const QString& where) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return fallback;
        if (!v.isBool())
            fail(where, QStringLiteral("\"%1\" must be true or false").arg(QLatin1String(key)));
        return v.toBool();
    }

    // Absent gives an empty string. Callers that test isEmpty therefore treat an explicit "" like
    // a missing key.
    QString string(const QJsonObject& o, const char* key, const QString& where) const
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return {};
        if (!v.isString())
            fail(where, QStringLiteral("\"%1\" must be text").arg(QLatin1String(key)));
        return v.toString();
    }

    QColor color(const QJsonObject& o, const char* key, const QColor& fallback,
                 const QString& where) const
    {
        const QString name = string(o, key, where);
        // Absent or empty gives fallback; any other name must parse, or the load fails.
        if (name.isEmpty())
            return fallback;
        const QColor c = QColor::fromString(name);
        if (!c.isValid())
            fail(where, QStringLiteral("\"%1\" is not a colour").arg(name));
        return c;
    }

    // Starts from the inherited font and overrides only the keys given. The size check also covers
    // an inherited size.
    FontSpec font(const QJsonValue& v, FontSpec base, const QString& where) const
    {
        if (v.isUndefined())
            return base;
        if (!v.isObject())
            fail(where, QStringLiteral("\"font\" must be an object"));
        const QJsonObject o = v.toObject();
        checkKeys(o, {"family", "size", "bold", "italic"}, where + QStringLiteral(".font"));
        // The family changes only when the key is there, so a font with only a size keeps the
        // inherited family.
        if (o.contains(QLatin1String("family")))
            base.family = string(o, "family", where);
        base.size = number(o, "size", base.size, where);
        if (base.size <= 0)
            fail(where, QStringLiteral("font size must be positive"));
        base.bold = flag(o, "bold", base.bold, where);
        base.italic = flag(o, "italic", base.italic, where);
        return base;
    }

    QMarginsF margins(const QJsonValue& v, const QString& where) const
    {
        if (v.isUndefined())
            return {};
        const QString name = QStringLiteral("margins");
        // A single number sets all four sides alike.
        if (v.isDouble()) {
            const double m = inRange(v.toDouble(), name, where);
            return {m, m, m, m};
        }
        const QJsonArray a = v.toArray();
        // Anything else must be an array of four. A value that is neither a number nor an array
        // reads as an empty array and fails here.
        if (a.size() != 4)
            fail(where, QStringLiteral("\"margins\" is a number or [left, top, right, bottom]"));
        return {inRange(a[0].toDouble(), name, where), inRange(a[1].toDouble(), name, where),
                inRange(a[2].toDouble(), name, where), inRange(a[3].toDouble(), name, where)};
    }

    // bandDataset is the dataset a bare field name refers to, empty outside bands.
    ItemDef item(const QJsonValue& v, const FontSpec& defaultFont, const QString& bandDataset,
                 const QString& where) const
    {
        if (!v.isObject())
            fail(where, QStringLiteral("an item must be an object"));
        const QJsonObject o = v.toObject();
        checkKeys(o,
                  {"name", "kind", "x", "y", "w", "h", "source", "box", "text", "format", "font",
                   "align", "valign", "wrap", "padding", "stretch", "shrink", "growWithBand", "frame",
                   "form", "repeat", "boxes", "gap", "fill", "width", "color", "fillColor"},
                  where);
        ItemDef d;
        const QString kind = string(o, "kind", where);
        // A missing kind means text.
        if (kind.isEmpty() || kind == QLatin1String("text"))
            d.kind = ItemKind::Text;
        else if (kind == QLatin1String("tick"))
            d.kind = ItemKind::Tick;
        else if (kind == QLatin1String("digit"))
            d.kind = ItemKind::Digit;
        else if (kind == QLatin1String("line"))
            d.kind = ItemKind::Line;
        else if (kind == QLatin1String("rect"))
            d.kind = ItemKind::Rect;
        else if (kind == QLatin1String("image"))
            d.kind = ItemKind::Image;
        else
            fail(where, QStringLiteral("unknown kind \"%1\"").arg(kind));

        d.rect = QRectF(number(o, "x", 0, where), number(o, "y", 0, where),
                        number(o, "w", 0, where), number(o, "h", 0, where));
        // Shapes, as isShape decides, may be zero in width or height; every other field needs both
        // sizes above zero.
        if (!d.isShape() && (d.rect.width() <= 0 || d.rect.height() <= 0))
            fail(where, QStringLiteral("a field needs a positive width and height"));

        const QString source = string(o, "source", where);
        d.box = string(o, "box", where);
        d.text = string(o, "text", where);
        d.format = string(o, "format", where);
        if (!source.isEmpty()) {
            const int dot = source.indexOf(QLatin1Char('.'));
            // Example: "orders.TOTAL" gives dataset orders and field TOTAL. A bare "TOTAL" takes
            // the band's dataset and fails outside a band, where bandDataset is empty.
            d.dataset = dot < 0 ? bandDataset : source.left(dot);
            d.field = dot < 0 ? source : source.mid(dot + 1);
            if (d.dataset.isEmpty() || d.field.isEmpty())
                fail(where, QStringLiteral("\"source\" is \"dataset.FIELD\""));
        }
        // Counts how many kinds of value the field names, to reject a field that names both.
        const int valueKinds = int(!source.isEmpty()) + int(!d.box.isEmpty());
        if (valueKinds > 1)
            fail(where, QStringLiteral("a field takes either \"source\" or \"box\""));
        if (d.isShape() && (valueKinds > 0 || !d.text.isEmpty()))
            fail(where, QStringLiteral("lines and rectangles carry no value"));
        // An explicit "text" key, even an empty one, is enough for a fixed caption.
        if (!d.isShape() && valueKinds == 0 && !o.contains(QLatin1String("text")))
            fail(where, QStringLiteral("a field needs \"source\", \"box\" or \"text\""));

        d.font = font(o.value(QLatin1String("font")), defaultFont, where);
        // Ticks and digits centre in both directions unless the template says otherwise.
        const bool centred = d.kind == ItemKind::Tick || d.kind == ItemKind::Digit;
        d.hAlign = horizontal(string(o, "align", where), centred ? Qt::AlignHCenter : Qt::AlignLeft,
                              where);
        d.vAlign = vertical(string(o, "valign", where), centred ? Qt::AlignVCenter : Qt::AlignTop,
                            where);
        d.wrap = flag(o, "wrap", true, where);
        d.padding = number(o, "padding", d.padding, where);
        d.stretch = flag(o, "stretch", false, where);
        d.shrink = flag(o, "shrink", false, where);
        d.growWithBand = flag(o, "growWithBand", false, where);
        d.frame = flag(o, "frame", false, where);
        // Captions and drawn lines belong to the form; values never do.
        d.form = flag(o, "form", d.isShape() || valueKinds == 0, where);
        d.repeat = flag(o, "repeat", false, where);
        // Truncated to a whole number: 2.7 gives 2, and 0.5 gives 0, which fails below.
        d.boxes = int(number(o, "boxes", 1, where));
        if (d.boxes < 1)
            fail(where, QStringLiteral("\"boxes\" must be at least 1"));
        d.gap = number(o, "gap", 0, where);
        const QString fillFrom = string(o, "fill", where);
        if (!fillFrom.isEmpty() && fillFrom != QLatin1String("left") && fillFrom != QLatin1String("right"))
            fail(where, QStringLiteral("\"fill\" is \"left\" or \"right\""));
        // Only "right" fills from the right; absent or "left" fills from the left.
        d.fillFromRight = fillFrom == QLatin1String("right");
        d.penWidth = number(o, "width", d.penWidth, where);
        d.color = color(o, "color", Qt::black, where);
        d.fill = color(o, "fillColor", QColor(), where);
        if (d.stretch && d.kind != ItemKind::Text)
            fail(where, QStringLiteral("only text fields stretch"));
        // Shrink and stretch exclude each other, and both are for text only.
        if (d.shrink && (d.kind != ItemKind::Text || d.stretch))
            fail(where, QStringLiteral("only text fields that do not stretch shrink"));
        return d;
    }

    QVector<ItemDef> items(const QJsonValue& v, const FontSpec& font, const QString& bandDataset,
                           const QString& where) const
    {
        QVector<ItemDef> out;
        if (v.isUndefined())
            return out;
        if (!v.isArray())
            fail(where, QStringLiteral("\"items\" must be a list"));
        const QJsonArray a = v.toArray();
        // Each item's place in messages carries its index, as in "page1.items[2]".
        for (int i = 0; i < a.size(); ++i)
            out << item(a[i], font, bandDataset, QStringLiteral("%1.items[%2]").arg(where).arg(i));
        return out;
    }

    // A header accepts only name, height and items: it cannot have a dataset, a top or a header of
    // its own.
    BandDef band(const QJsonValue& v, const FontSpec& font, const QString& where, bool isHeader) const
    {
        if (!v.isObject())
            fail(where, QStringLiteral("a band must be an object"));
        const QJsonObject o = v.toObject();
        if (isHeader)
            checkKeys(o, {"name", "height", "items"}, where);
        else
            checkKeys(o, {"name", "dataset", "top", "height", "items", "header", "repeatHeader"},
                      where);
        BandDef b;
        b.name = string(o, "name", where);
        b.dataset = string(o, "dataset", where);
        // -1 means no top; the paginator uses only tops of zero or more.
        b.top = number(o, "top", -1, where);
        b.height = number(o, "height", 0, where);
        if (b.height < 0)
            fail(where, QStringLiteral("a band's height cannot be negative"));
        // The band's dataset is the default for its items' bare field names. A header has no
        // dataset, so its items must write "dataset.FIELD".
        b.items = items(o.value(QLatin1String("items")), font, b.dataset, where);
        if (o.contains(QLatin1String("header"))) {
            // A header only makes sense above rows, so a band without a dataset cannot have one.
            if (b.dataset.isEmpty())
                fail(where, QStringLiteral("only a band with a dataset has a header"));
            b.header = std::make_shared<BandDef>(
                band(o.value(QLatin1String("header")), font, where + QStringLiteral(".header"), true));
        }
        // Headers repeat on each page unless set false. The flag is read even without a header,
        // where it has no effect.
        b.repeatHeader = flag(o, "repeatHeader", true, where);
        return b;
    }

    FlowDef flow(const QJsonValue& v, const PageDef& page, const FontSpec& font,
                 const QString& where) const
    {
        FlowDef f;
        if (v.isUndefined())
            return f;
        if (!v.isObject())
            fail(where, QStringLiteral("\"flow\" must be an object"));
        const QJsonObject o = v.toObject();
        checkKeys(o, {"top", "bottom", "continueTop", "bands"}, where);
        f.present = true;
        // Defaults come from the page's margins, which page() reads before calling flow. Example:
        // height 297 and margins 10 give top 10 and bottom 287.
        f.top = number(o, "top", page.margins.top(), where);
        f.bottom = number(o, "bottom", page.size.height() - page.margins.bottom(), where);
        f.continueTop = number(o, "continueTop", page.margins.top(), where);
        // Both the first page's area and the continuation area must be at least kSmallestFlowMm
        // high.
        if (f.bottom - f.top < kSmallestFlowMm || f.bottom - f.continueTop < kSmallestFlowMm)
            fail(where, QStringLiteral("the flow area is empty (less than %1 mm high)").arg(kSmallestFlowMm));
        // A missing or non-list "bands" gives a flow with no bands.
        const QJsonArray a = o.value(QLatin1String("bands")).toArray();
        for (int i = 0; i < a.size(); ++i)
            f.bands << band(a[i], font, QStringLiteral("%1.bands[%2]").arg(where).arg(i), false);
        return f;
    }

    // The page frame is an ordinary form rectangle on the margins, kept on continuation pages.
    void frame(const QJsonValue& v, PageDef& page, const QString& where) const
    {
        // Absent or false means no frame; true gives a frame with the default pen.
        if (v.isUndefined() || (v.isBool() && !v.toBool()))
            return;
        ItemDef r;
        r.kind = ItemKind::Rect;
        r.form = true;
        r.repeat = true;
        // Example: a 210 by 297 page with margins of 10 gives a frame at (10, 10), 190 by 277.
        r.rect = QRectF(QPointF(0, 0), page.size).marginsRemoved(page.margins);
        if (v.isObject()) {
            const QJsonObject o = v.toObject();
            checkKeys(o, {"width", "color"}, where + QStringLiteral(".frame"));
            r.penWidth = number(o, "width", r.penWidth, where);
            r.color = color(o, "color", r.color, where);
        } else if (!v.isBool()) {
            fail(where, QStringLiteral("\"frame\" is true or {\"width\", \"color\"}"));
        }
        // Put first so that it paints beneath every other item. repeat keeps it on bare
        // continuations.
        page.items.prepend(r);
    }

    PageDef page(const QJsonValue& v, int index, const FontSpec& font) const
    {
        // Messages use the index until the page's name is known, then the name.
        QString where = QStringLiteral("pages[%1]").arg(index);
        if (!v.isObject())
            fail(where, QStringLiteral("a page must be an object"));
        const QJsonObject o = v.toObject();
        checkKeys(o, {"name", "width", "height", "margins", "background", "hidden", "frame", "items",
                      "flow", "continuation"},
                  where);
        PageDef p;
        p.name = string(o, "name", where);
        if (p.name.isEmpty())
            p.name = QStringLiteral("page%1").arg(index + 1);
        where = p.name;
        p.size = QSizeF(number(o, "width", 0, where), number(o, "height", 0, where));
        if (p.size.width() <= 0 || p.size.height() <= 0)
            fail(where, QStringLiteral("a page needs a positive width and height"));
        // Margins must be read before the frame and the flow, which both derive from them.
        p.margins = margins(o.value(QLatin1String("margins")), where);
        p.background = string(o, "background", where);
        p.hidden = flag(o, "hidden", false, where);
        // Page items lie outside any band, so each source needs a dataset.
        p.items = items(o.value(QLatin1String("items")), font, QString(), where);
        frame(o.value(QLatin1String("frame")), p, where);
        p.flow = flow(o.value(QLatin1String("flow")), p, font, where + QStringLiteral(".flow"));
        // The target is checked only after all pages are read.
        p.continuation = string(o, "continuation", where);
        return p;
    }

private:
    Qt::Alignment horizontal(const QString& s, Qt::Alignment fallback, const QString& where) const
    {
        if (s.isEmpty())
            return fallback;
        if (s == QLatin1String("left"))
            return Qt::AlignLeft;
        if (s == QLatin1String("center"))
            return Qt::AlignHCenter;
        if (s == QLatin1String("right"))
            return Qt::AlignRight;
        fail(where, QStringLiteral("\"align\" is left, center or right"));
    }

    Qt::Alignment vertical(const QString& s, Qt::Alignment fallback, const QString& where) const
    {
        if (s.isEmpty())
            return fallback;
        if (s == QLatin1String("top"))
            return Qt::AlignTop;
        if (s == QLatin1String("center"))
            return Qt::AlignVCenter;
        if (s == QLatin1String("bottom"))
            return Qt::AlignBottom;
        fail(where, QStringLiteral("\"valign\" is top, center or bottom"));
    }

    QString source_;
};

} // namespace

// sourceName appears in messages; dir is the base for the backgrounds folder.
TemplateDef parseTemplate(const QByteArray& json, const QString& dir, const QString& sourceName)
{
    const Reader r(sourceName);
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &err);
    // A JSON syntax error is reported by its byte offset.
    if (doc.isNull())
        r.fail(QStringLiteral("offset %1").arg(err.offset), err.errorString());
    if (!doc.isObject())
        r.fail(QStringLiteral("top"), QStringLiteral("a template is a JSON object"));
    const QJsonObject o = doc.object();
    r.checkKeys(o, {"name", "font", "backgrounds", "pages"}, QStringLiteral("top"));

    TemplateDef t;
    t.name = r.string(o, "name", QStringLiteral("top"));
    t.dir = dir;
    const QString bgDir = r.string(o, "backgrounds", QStringLiteral("top"));
    // A relative backgrounds folder resolves against the template's folder; absent means that
    // folder itself.
    t.backgroundDir = QDir(dir).filePath(bgDir.isEmpty() ? QStringLiteral(".") : bgDir);
    const FontSpec font = r.font(o.value(QLatin1String("font")), FontSpec(), QStringLiteral("top"));
    // A missing or non-list "pages" reads as empty and fails.
    const QJsonArray pages = o.value(QLatin1String("pages")).toArray();
    if (pages.isEmpty())
        r.fail(QStringLiteral("top"), QStringLiteral("a template needs at least one page"));
    for (int i = 0; i < pages.size(); ++i) {
        PageDef p = r.page(pages[i], i, font);
        // Tested against the pages read so far. A default name such as page2 also clashes with a
        // page explicitly named "page2".
        if (t.pageIndex(p.name) >= 0)
            r.fail(p.name, QStringLiteral("two pages share this name"));
        t.pages << p;
    }
    // Runs after all pages are read, so a page may continue on a later one.
    for (const PageDef& p : t.pages)
        if (!p.continuation.isEmpty() && t.pageIndex(p.continuation) < 0)
            r.fail(p.name, QStringLiteral("no page \"%1\" to continue on").arg(p.continuation));
    return t;
}

TemplateDef loadTemplate(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw ReportError(QStringLiteral("Cannot read the report template %1: %2")
                              .arg(path, f.errorString()));
    // The folder is absolute; messages name only the file.
    return parseTemplate(f.readAll(), QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
}

} // namespace qor::report
