#pragma once
#include <QWidget>

class QTableView;

namespace qor {

class DatasetTableModel;

// The summary row under a grid, drawn under the columns it sums.
class GridFooter : public QWidget {
    Q_OBJECT
public:
    explicit GridFooter(QTableView* view, QWidget* parent = nullptr);
    void setModel(DatasetTableModel* model);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTableView* view_;
    DatasetTableModel* model_ = nullptr;
};

} // namespace qor
