/*
 * Paints the list's marks and describes its columns. Each mark is painted once, on first use, into
 * a transparent pixmap and kept in a function-local static. postedImage and nameCellStyle turn a
 * row's CF4POSTED value into a picture and a cell style, and patientListColumns attaches them to
 * the "POSTED" and "PATIENT NAME" columns. The caller supplies the green and yellow styles.
 */
#include "PatientListColumns.h"

#include "Dataset.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace qor::app {

namespace {

// Side of both marks in pixels; the circles are inset by 1 or 1.5 pixels so their antialiased edge
// is not cut off.
constexpr int kMarkSize = 18;

QPixmap canvas()
{
    QPixmap pm(kMarkSize, kMarkSize);
    pm.fill(Qt::transparent);
    return pm;
}

} // namespace

QIcon postedMark()
{
    // The lambda runs only on the first call; C++ initialises a local static once even when two
    // threads call at the same time.
    static const QIcon icon = [] {
        QPixmap pm = canvas();
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2E, 0x8B, 0x3E));
        p.drawEllipse(QRectF(1, 1, kMarkSize - 2, kMarkSize - 2));
        QPainterPath tick;
        tick.moveTo(5, 9.5);
        tick.lineTo(8, 12.5);
        tick.lineTo(13.5, 6);
        p.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
        return QIcon(pm);
    }();
    return icon;
}

QIcon notPostedMark()
{
    static const QIcon icon = [] {
        QPixmap pm = canvas();
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x9A, 0xA6, 0xB4), 1.5));
        p.setBrush(QColor(0xF1, 0xF4, 0xF8));
        p.drawEllipse(QRectF(1.5, 1.5, kMarkSize - 3, kMarkSize - 3));
        p.setPen(QPen(QColor(0x9A, 0xA6, 0xB4), 2.2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(5.5, 9), QPointF(12.5, 9));
        return QIcon(pm);
    }();
    return icon;
}

// Only "Y" gets the tick; "N", "E", an empty or a null value all get the dash.
QIcon postedImage(const QVariant& state)
{
    return state.toString() == kPosted ? postedMark() : notPostedMark();
}

// "Y" gives green and "N" gives yellow; "E" or any other value gives a default CellStyle, leaving
// the cell as the grid draws it.
CellStyle nameCellStyle(const QVariant& state, const CellStyle& green, const CellStyle& yellow)
{
    const QString s = state.toString();
    if (s == kPosted)
        return green;
    if (s == kDraft)
        return yellow;
    return {};
}

QIcon searchIcon()
{
    static const QIcon icon = [] {
        QPixmap pm(16, 16);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x2F, 0x6F, 0xB5), 2.0, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
        p.drawLine(QPointF(9.6, 9.6), QPointF(14, 14));
        return QIcon(pm);
    }();
    return icon;
}

QColor emptySwatchColour()
{
    return QColor(0xD7, 0xE1, 0xEC);
}

QVector<GridColumn> patientListColumns(const CellStyle& green, const CellStyle& yellow)
{
    // Builds a column with a caption, a field and a width; text is left-aligned and centred
    // vertically unless another alignment is passed.
    auto column = [](const char* caption, const char* field, int width,
                     Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
        GridColumn c(QLatin1String(caption), QLatin1String(field), align);
        c.width = width;
        return c;
    };
    GridColumn id = column("HOSPREC NO.", "ID", 115);
    // The footer counts the rows of the ID column and formats the count with the given mask.
    id.footer = {FooterSummary::Kind::Count, QStringLiteral("No of Pat(s): ###,###")};
    GridColumn name = column("PATIENT NAME", "PATNAME", 200);
    name.wordWrap = true; // a long name takes a second line rather than losing its end
    // The style is decided by the row's CF4POSTED, not by the name itself; green and yellow are
    // captured by value, so the column keeps them after this call returns.
    name.style = [green, yellow](const Dataset& ds, int row) {
        return nameCellStyle(ds.valueAt(row, QStringLiteral("CF4POSTED")), green, yellow);
    };
    GridColumn diagnosis = column("ADMITTING DIAGNOSIS", "ADMITINGDIAGNOSIS", 235);
    diagnosis.wordWrap = true;
    GridColumn physician = column("ATTENDING PHYSICIAN", "ATNDGPHYSNAME", 180);
    physician.wordWrap = true;
    GridColumn disposition = column("DISPOSITION", "DISPOSITION", 110);
    // Hidden at first; the main window's showFound shows it only for a list of discharged
    // patients.
    disposition.visible = false;
    GridColumn posted = column("POSTED", "CF4POSTED", 70, Qt::AlignCenter);
    // The POSTED column shows a mark instead of its "Y"/"N"/"E" text.
    posted.image = postedImage;
    return {id,
            column("CASE NO.", "CASENO", 95),
            name,
            column("ADM. TYPE", "ADMISSIONTYPE", 85, Qt::AlignCenter),
            column("DATETIME ADMITTED", "DATETIMEADMITTED", 165),
            column("DATETIME DISCHARGED", "DATETIMEDISCHARGED", 180),
            diagnosis,
            physician,
            disposition,
            posted};
}

} // namespace qor::app
