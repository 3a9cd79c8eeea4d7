#include "AppStyle.h"

#include <QApplication>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace qor::app {

namespace {

QPalette calmBluePalette()
{
    QPalette p;
    const QColor window(0xEE, 0xF3, 0xF9);
    const QColor base(0xFF, 0xFF, 0xFF);
    const QColor alternate(0xF4, 0xF8, 0xFC);
    const QColor text(0x1E, 0x2A, 0x38);
    const QColor button(0xE3, 0xEB, 0xF5);
    const QColor highlight(0x2F, 0x6F, 0xB5);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, alternate);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, button);
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::Highlight, highlight);
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xFF, 0xFD, 0xE8));
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Link, highlight);
    p.setColor(QPalette::PlaceholderText, QColor(0x7A, 0x88, 0x99));
    // Locked text (a posted summary) is still read, and printed from: greyer than live text
    // but at least 4.5:1 against every background it stands on.
    const QColor locked(0x55, 0x60, 0x6E);
    p.setColor(QPalette::Disabled, QPalette::Text, locked);
    p.setColor(QPalette::Disabled, QPalette::WindowText, locked);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, locked);
    // A locked field must not look as if it could still be typed into.
    p.setColor(QPalette::Disabled, QPalette::Base, QColor(0xEE, 0xF1, 0xF5));
    return p;
}

// Kept short: the palette does most of the work, the sheet only what a palette cannot say.
// A list shows whether it has the keyboard: a strong frame and row colour only while it has.
const char* const kStyleSheet = R"(
QMenuBar { background: #dfe8f3; border-bottom: 1px solid #b9c9dc; }
QMenuBar::item:selected { background: #c6d8ee; }
QStatusBar { background: #dfe8f3; border-top: 1px solid #b9c9dc; }
QStatusBar::item { border: none; }
QHeaderView::section { background: #d5e2f1; color: #14365c; padding: 4px 2px; border: none;
                       border-right: 1px solid #b9c9dc; border-bottom: 1px solid #b9c9dc; }
QTableView { gridline-color: #d3dde9; selection-background-color: #a9c1dd; selection-color: #1e2a38;
             border: 2px solid #c3d2e3; }
QTableView:focus { selection-background-color: #2f6fb5; selection-color: white; border: 2px solid #2f6fb5; }
QPushButton { padding: 4px 14px; }
QLineEdit { lineedit-password-character: 8226; }
QFrame#Panel1, QFrame#Panel2 { background: #e6eef7; border: 1px solid #c3d2e3; border-radius: 3px; }
)";

} // namespace

bool applyQorStyle(QApplication& app, QString* error)
{
    QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"));
    if (!style) {
        if (error)
            *error = QStringLiteral("The visual style \"Fusion\" is not available.");
        return false;
    }
    app.setStyle(style);
    app.setPalette(calmBluePalette());
    app.setStyleSheet(QString::fromLatin1(kStyleSheet));
    return true;
}

} // namespace qor::app
