#pragma once
#include <QApplication>

namespace qor {

// The application object: its event dispatch is the last guard, so an error escaping a
// handler that was not wrapped still ends in the standard error box, not in Qt's event loop.
class QorApplication : public QApplication {
    Q_OBJECT
public:
    QorApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace qor
