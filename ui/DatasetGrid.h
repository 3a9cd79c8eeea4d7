#pragma once
#include "DatasetTableModel.h"

#include <QWidget>

class QLabel;
class QTableView;

namespace qor {

class GridFooter;

// A read-mostly list over a dataset: the table, a footer row with the columns' summaries,
// "No Data To Display" while empty, the selected row kept on the dataset's cursor both ways,
// rows growing to fit wrapped text and the columns sharing the width by their `width`.
// Only the rows on screen are measured for their wrapped text, each once for its text and the
// columns' widths, so a list of tens of thousands of rows shows as fast as a short one.
class DatasetGrid : public QWidget {
    Q_OBJECT
public:
    explicit DatasetGrid(QWidget* parent = nullptr);
    ~DatasetGrid() override;

    // Replaces the model; throws DbError when a column names an unknown field.
    void setDataset(Dataset& dataset, QVector<GridColumn> columns);

    DatasetTableModel* model() const { return model_; }
    QTableView* view() const { return view_; }

    void setColumnVisible(const QString& field, bool visible);
    bool isColumnVisible(const QString& field) const;

    // Writes what is still being typed in a cell to its row.
    void commitEdits();
    // Locks the editable columns (a posted record) or opens them again.
    void setReadOnly(bool readOnly);

    QString footerText(int column) const;
    QString emptyText() const;
    void setEmptyText(const QString& text);
    bool isShowingEmptyText() const; // the empty-list text is up

signals:
    void rowDoubleClicked(int row); // the dataset's cursor is already on that row

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followCursor();
    void scrollToRow(const QModelIndex& index);
    void viewRowChanged(int row);
    void shareWidth();
    void updateEmptyText();
    void applyColumnVisibility();
    void sizeShownRows();
    int rowHeightFor(int row);
    void sizeRow(int row);
    void sizeShownRowsSoon();
    void forgetRowHeights(int first = -1, int last = -1); // -1: every row

    QTableView* view_;
    GridFooter* footer_;
    QLabel* emptyLabel_;
    DatasetTableModel* model_ = nullptr;
    bool syncing_ = false;
    bool wraps_ = false;            // some column wraps: rows take the height of their text
    QVector<quint32> rowSized_;     // per row: the widths generation it was measured for
    quint32 widthsGeneration_ = 1;  // changes whenever a column's width changes
    bool sizingQueued_ = false;
    int lineHeight_ = 0;            // a row of single lines, for the widths generation below
    quint32 lineHeightFor_ = 0;
    bool readOnly_ = false;
    bool editable_ = false; // some column may be edited
};

} // namespace qor
