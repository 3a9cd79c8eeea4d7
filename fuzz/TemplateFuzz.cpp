// The report template loader: any bytes as a template file. A template that loads must also
// lay out and paint, with a few rows in every dataset it names; one that does not load is
// refused with a ReportError naming it.
#include "FuzzInput.h"
#include "MemoryReportData.h"
#include "Report.h"
#include "ReportError.h"
#include "TemplateLoader.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

QGuiApplication* app = nullptr;

// Every dataset the template reads, with rows of words so that texts wrap and bands repeat.
qor::report::MemoryReportData dataFor(const qor::report::TemplateDef& def)
{
    qor::report::MemoryReportData data;
    const auto addRows = [&](const QString& dataset, const QVector<qor::report::ItemDef>& items) {
        if (dataset.isEmpty() || data.rowCount(dataset) > 0)
            return;
        for (int row = 0; row < 3; ++row) {
            QVariantMap values;
            for (const auto& item : items)
                if (!item.field.isEmpty())
                    values.insert(item.field, QStringLiteral("P row %1 of words to wrap 12345").arg(row));
            data.addRow(dataset, values);
        }
    };
    for (const auto& page : def.pages) {
        for (const auto& item : page.items)
            addRows(item.dataset, page.items);
        for (const auto& band : page.flow.bands) {
            addRows(band.dataset, band.items);
            for (const auto& item : band.items)
                addRows(item.dataset, band.items);
        }
    }
    return data;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    app = new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), qsizetype(size));
    qor::report::TemplateDef def;
    try {
        def = qor::report::parseTemplate(json, QStringLiteral("/nonexistent"), QStringLiteral("fuzzed.json"));
    } catch (const qor::report::ReportError& e) {
        QOR_FUZZ_CHECK(e.message().contains(QLatin1String("fuzzed.json")));
        return 0;
    }
    try {
        const qor::report::Report report(def);
        const qor::report::ReportDocument doc = report.run(dataFor(def), {false, QPointF()});
        QImage image(60, 80, QImage::Format_RGB32);
        for (int page = 0; page < std::min(doc.pageCount(), 3); ++page) {
            const QSizeF mm = doc.pageSizeMm(page);
            QOR_FUZZ_CHECK(mm.width() > 0 && mm.height() > 0);
            QPainter painter(&image);
            // Uniformly, as the printer and the preview scale a page: stretched one way only,
            // a glyph grows past what the font rasteriser can draw, which no output does.
            const double scale = std::min(image.width() / mm.width(), image.height() / mm.height());
            painter.scale(scale, scale);
            doc.paintPage(painter, page);
        }
    } catch (const qor::report::ReportError& e) {
        QOR_FUZZ_CHECK(!e.message().isEmpty());
    }
    return 0;
}
