#pragma once
#include "ReportDocument.h"
#include "TemplateModel.h"

#include <QHash>
#include <QStringList>
#include <memory>

namespace qor::report {

class BackgroundCache;
class ReportData;

// A template ready to run, with the state a caller sets before a run: which pages show and
// the text of named boxes. Both stay until set again. Keep one per template for the whole
// program run: its backgrounds are read once.
class Report {
public:
    explicit Report(TemplateDef definition);
    static Report fromFile(const QString& path); // throws ReportError

    const TemplateDef& definition() const { return *def_; }
    QString name() const { return def_->name; }

    // Pages go by their template name ("page1" ... when the template names none).
    void setPageVisible(const QString& page, bool visible); // throws on an unknown page
    bool isPageVisible(const QString& page) const;
    void showAllPages();

    void setText(const QString& box, const QString& text);
    QString text(const QString& box) const { return texts_.value(box); }
    void clearTexts() { texts_.clear(); }

    // Folders searched for backgrounds before the template's own (an installation's scans).
    void setBackgroundDirs(const QStringList& dirs) { backgroundDirs_ = dirs; }

    // Lays out every visible page; backgrounds are read only when the options print them.
    ReportDocument run(const ReportData& data, const RenderOptions& options = {}) const;

private:
    int pageIndexOrThrow(const QString& page) const;

    std::shared_ptr<const TemplateDef> def_;
    QVector<bool> visible_;
    QHash<QString, QString> texts_;
    QStringList backgroundDirs_;
    std::shared_ptr<BackgroundCache> backgrounds_;
};

} // namespace qor::report
