#pragma once
// The shared progress window as a user sees it.
#include <QString>

class QProgressBar;
class QWidget;

namespace qor::test {

class ProgressScreen {
public:
    explicit ProgressScreen(QWidget* window) : window_(window) {}

    QProgressBar* bar() const; // "Progress"
    // The line under the bar, "Loading Record of 2 of 3"; empty when there is none.
    QString recordLine() const;

private:
    QWidget* window_;
};

} // namespace qor::test
