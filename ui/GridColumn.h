#pragma once
#include <QColor>
#include <QIcon>
#include <QString>
#include <QVariant>
#include <functional>

namespace qor {

class Dataset;

// Colours of one cell; an invalid colour leaves the grid's own.
struct CellStyle {
    QColor background;
    QColor foreground;
};

// A summary under a column: the row count or the sum of the column's field, formatted with
// a number pattern such as "No of Pat(s): ###,###".
struct FooterSummary {
    enum class Kind { None, Count, Sum };
    Kind kind = Kind::None;
    QString format;
};

struct GridColumn {
    GridColumn() = default;
    GridColumn(const QString& caption, const QString& field,
               Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter, const QString& format = {})
        : caption(caption), field(field), alignment(alignment), format(format) {}

    QString caption;
    QString field;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QString format;   // number or date pattern; empty: the field's own display format
    int width = 100;  // share of the grid's width
    bool wordWrap = false;
    bool editable = false;
    bool visible = true;
    // When set, the cell shows this text for its value (a name looked up by id, say).
    std::function<QString(const QVariant& value)> text;
    // When set, the cell shows this picture for its value instead of text.
    std::function<QIcon(const QVariant& value)> image;
    // Colours per cell, asked with the dataset and the row being drawn.
    std::function<CellStyle(const Dataset& dataset, int row)> style;
    FooterSummary footer;
    // Editable cells: when set, the value is picked from this field of a list's rows and
    // written as soon as it is picked; text cells take at most maxLength characters.
    const Dataset* choices = nullptr;
    QString choiceField;
    int maxLength = 0;
    // With choices: the row's field that takes the picked entry's key (listKey of the list)
    // along with its name, so that the two never disagree. Empty: the name alone is written.
    QString choiceKey;
    QString keyField;
    void writesKey(const QString& listKey, const QString& rowField)
    {
        choiceKey = listKey;
        keyField = rowField;
    }
};

} // namespace qor
