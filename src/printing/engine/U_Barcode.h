#pragma once

#include <QRectF>
#include <QString>
#include <QVector>

namespace kalvero::report {

// The kinds of barcode the printouts draw.
enum class BarcodeKind { Ean13, UpcA, UpcE, Interleaved2of5, Code128 };

struct TBarcodeShapes {
    bool ok = false;
    QString error;
    QString humanText;    // the text printed under the bars (with the check digit)
    QVector<QRectF> bars; // relative to the unit square of the control
    double textShare = 0; // the part of the height below the bars kept for the text
};

// Encodes the data with libzint and returns the bars as filled rectangles in the unit square.
TBarcodeShapes EncodeBarcode(BarcodeKind kind, const QString& data);

} // namespace kalvero::report
