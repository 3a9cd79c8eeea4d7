#pragma once
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QStringList>
#include <memory>

class QPainter;

namespace qor::report {

class SvgBackground;

// Page backgrounds (SVG, PNG or JPEG), each file read once and kept for every later page
// and print of the template.
class BackgroundCache {
public:
    BackgroundCache();
    ~BackgroundCache();

    // The file for a background name: the folders in order, each tried for the exact name
    // and then for the same base name as PNG, JPEG or SVG, so that an installation's scan
    // replaces a shipped drawing. Throws ReportError when there is none.
    static QString locate(const QString& name, const QStringList& dirs);

    void load(const QString& path); // throws ReportError when unreadable
    void draw(QPainter& painter, const QString& path, const QRectF& target) const;
    // Keeps a picture's proportions, centred in the target.
    void drawFitted(QPainter& painter, const QString& path, const QRectF& target) const;

private:
    QHash<QString, std::shared_ptr<SvgBackground>> svgs_;
    QHash<QString, QImage> images_;
};

} // namespace qor::report
