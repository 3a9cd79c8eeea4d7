#pragma once
#include "GridColumn.h"

#include <QIcon>
#include <QVector>

namespace qor::app {

// Summary states of a list row, as its CF4POSTED holds them.
inline const QString kPosted = QStringLiteral("Y");
inline const QString kDraft = QStringLiteral("N");
inline const QString kEmpty = QStringLiteral("E");

// The marks of the "POSTED" column: a green tick for a posted summary, a grey dash otherwise.
QIcon postedMark();
QIcon notPostedMark();
QIcon postedImage(const QVariant& state);

// The "PATIENT NAME" cell: green when posted, yellow when a draft, the grid's own otherwise.
CellStyle nameCellStyle(const QVariant& state, const CellStyle& green, const CellStyle& yellow);

// The picture of the search box's button: a magnifying glass.
QIcon searchIcon();

// The swatch of "Empty" in the legend: the light colour of an inactive caption.
QColor emptySwatchColour();

// The list's columns in order; the "DISPOSITION" column starts hidden.
QVector<GridColumn> patientListColumns(const CellStyle& green, const CellStyle& yellow);

} // namespace qor::app
