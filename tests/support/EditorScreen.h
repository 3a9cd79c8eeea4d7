#pragma once
// The editor window as a user sees it.
#include <QString>
#include <QtGlobal>

class QWidget;

namespace qor::test {

class EditorScreen {
public:
    explicit EditorScreen(QWidget* window) : window_(window) {}

    // The header naming the admission: "(ER) 7200-AQUINO, LIZA M"; empty when none shows.
    QString patientHeader() const;
    // The admission id the header names; 0 when none.
    qint64 admissionShown() const;

private:
    QWidget* window_;
};

} // namespace qor::test
