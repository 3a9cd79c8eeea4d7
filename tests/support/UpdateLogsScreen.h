#pragma once
// The "Update Logs" window (the newest release's moment and notes) as a user sees it.
#include <QList>
#include <QString>

class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace qor::test {

class UpdateLogsScreen {
public:
    explicit UpdateLogsScreen(QWidget& window) : window_(&window) {}

    // The line under the title with the release moment; it has no caption, so it is the
    // label with that objectName.
    QString releaseMomentByObjectName() const;
    // The notes box named after its heading, and whether a label shows that heading.
    QPlainTextEdit* notes(const QString& heading) const;
    bool showsHeading(const QString& heading) const;
    // The notes boxes on screen, top to bottom.
    QList<QPlainTextEdit*> shownNotes() const;
    QPushButton* update() const; // "UPDATE"

private:
    QWidget* window_;
};

} // namespace qor::test
