#pragma once
#include <QString>

class QCheckBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace qor {
class Dataset;
class NullableDateEdit;
} // namespace qor

// Builds a document's controls bound to its row: each control is named after its column,
// carries the caption beside it as its accessible name, and takes no more characters than
// its column holds. Clinical texts refuse the characters the key filter refuses.
class PageBuilder {
public:
    // prefix goes before each column name where the window already has a control of that name.
    PageBuilder(QWidget* page, qor::Dataset& dataset, const QString& prefix = {})
        : page_(page), dataset_(dataset), prefix_(prefix)
    {
    }

    QPlainTextEdit* memo(const char* column, const QString& caption, bool upperCase = false, int lines = 3);
    QLineEdit* line(const char* column, const QString& caption, bool upperCase = false);
    qor::NullableDateEdit* date(const char* column, const QString& caption);
    qor::NullableDateEdit* time(const char* column, const QString& caption);
    QCheckBox* check(const char* column, const QString& caption);

    // A caption above or beside a control; the control is its buddy.
    static QLabel* caption(const QString& text, QWidget* buddy, bool bold = false);
    static QLabel* heading(const QString& text, QWidget* parent);
    static QPushButton* copyButton(const char* name, QWidget* parent);

    QWidget* page() const { return page_; }
    qor::Dataset& dataset() const { return dataset_; }

private:
    QString name(const char* column) const { return prefix_ + QLatin1String(column); }

    QWidget* page_;
    qor::Dataset& dataset_;
    QString prefix_;
};
