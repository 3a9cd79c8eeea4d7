#pragma once
#include <QString>

namespace qor::update {

// The updater's log beside the installed folder: one time-stamped line per step, appended.
class UpdateLog {
public:
    explicit UpdateLog(const QString& path) : path_(path) {}
    const QString& path() const { return path_; }
    void write(const QString& line) const;

private:
    QString path_;
};

} // namespace qor::update
