/*
 * Finds, reads and draws page backgrounds. locate turns a name into a path using a list of
 * folders. load reads that path once into one of two hashes keyed by path: SVG files by their
 * extension, everything else as a raster image. draw and drawFitted paint only from those hashes,
 * so a path must be loaded before it is drawn, and an unloaded path draws nothing.
 */
#include "Backgrounds.h"

#include "ReportError.h"
#include "SvgBackground.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>

namespace qor::report {

BackgroundCache::BackgroundCache() = default;
BackgroundCache::~BackgroundCache() = default;

QString BackgroundCache::locate(const QString& name, const QStringList& dirs)
{
    // The name without its last suffix: for "form.v2.png" this is "form.v2", so the alternatives
    // tried are "form.v2.png", "form.v2.jpg" and so on.
    const QString base = QFileInfo(name).completeBaseName();
    static const char* const kExtensions[] = {"png", "jpg", "jpeg", "svg"};
    for (const QString& dir : dirs) {
        const QDir d(dir);
        // The exact name beats an alternative in the same folder, but an alternative in an earlier
        // folder beats the exact name in a later one.
        if (QFileInfo::exists(d.filePath(name)))
            return d.filePath(name);
        for (const char* ext : kExtensions) {
            const QString candidate = d.filePath(base + QLatin1Char('.') + QLatin1String(ext));
            if (QFileInfo::exists(candidate))
                return candidate;
        }
    }
    // Reached when no folder holds any candidate, and also when dirs is empty.
    throw ReportError(QStringLiteral("The page background %1 was not found in %2.")
                          .arg(name, dirs.join(QStringLiteral(", "))));
}

void BackgroundCache::load(const QString& path)
{
    // Loading a path a second time does nothing, so callers may load once per page.
    if (svgs_.contains(path) || images_.contains(path))
        return;
    // Only the extension decides, and case is ignored, so "A.SVG" is read as SVG.
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        auto svg = std::make_shared<SvgBackground>();
        if (!svg->load(path))
            throw ReportError(QStringLiteral("The page background %1 cannot be read.").arg(path));
        svgs_.insert(path, svg);
        return;
    }
    QImageReader reader(path);
    // Applies orientation stored in the file, such as EXIF rotation, so a rotated scan is kept
    // upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        throw ReportError(QStringLiteral("The page background %1 cannot be read: %2")
                              .arg(path, reader.errorString()));
    images_.insert(path, image);
}

void BackgroundCache::draw(QPainter& painter, const QString& path, const QRectF& target) const
{
    // A missing key gives a null pointer here, which falls through to the raster lookup.
    if (const auto svg = svgs_.value(path)) {
        svg->draw(painter, target);
        return;
    }
    const auto it = images_.constFind(path);
    if (it != images_.constEnd())
        painter.drawImage(target, *it);
}

void BackgroundCache::drawFitted(QPainter& painter, const QString& path, const QRectF& target) const
{
    // Only raster images are fitted. An SVG goes to draw and is stretched to the target, and an
    // unloaded path draws nothing.
    const auto it = images_.constFind(path);
    if (it == images_.constEnd() || it->isNull()) {
        draw(painter, path, target);
        return;
    }
    // A 2000 × 1000 image in a 100 × 100 target scales to 100 × 50, and centring puts its top-left
    // at (0, 25).
    QSizeF size = QSizeF(it->size()).scaled(target.size(), Qt::KeepAspectRatio);
    const QRectF fitted(target.center() - QPointF(size.width() / 2, size.height() / 2), size);
    painter.drawImage(fitted, *it);
}

} // namespace qor::report
