/*
 * Turns a barcode kind and its text into bars through libzint. The data goes in as UTF-8, zint
 * lays the symbol out as vector rectangles, and these are scaled to fractions of the symbol's
 * width and height, so the caller can stretch them over a control of whatever size. A failure
 * comes back as `ok` false with a text in `error`.
 */
#include "U_Barcode.h"

#include <zint.h>

#include <memory>

namespace kalvero::report {

namespace {
int symbologyOf(BarcodeKind k) {
    switch (k) {
    case BarcodeKind::Ean13:
        return BARCODE_EANX;
    case BarcodeKind::UpcA:
        return BARCODE_UPCA;
    case BarcodeKind::UpcE:
        return BARCODE_UPCE;
    case BarcodeKind::Interleaved2of5:
        return BARCODE_C25INTER;
    case BarcodeKind::Code128:
        return BARCODE_CODE128;
    }
    return BARCODE_CODE128;
}
} // namespace

TBarcodeShapes EncodeBarcode(BarcodeKind kind, const QString& data) {
    TBarcodeShapes out;
    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> sym(ZBarcode_Create(), ZBarcode_Delete);
    if (!sym) {
        out.error = QStringLiteral("Brak pamięci dla kodu kreskowego");
        return out;
    }
    sym->symbology = symbologyOf(kind);
    sym->input_mode = UNICODE_MODE;
    sym->show_hrt = 0; // the report draws the text itself, in its own font
    const QByteArray utf8 = data.toUtf8();
    const int rc = ZBarcode_Encode_and_Buffer_Vector(
        sym.get(), reinterpret_cast<const unsigned char*>(utf8.constData()), int(utf8.size()), 0);
    // Codes below ZINT_ERROR are zint's warnings: the symbol is still built, so it is drawn.
    if (rc >= ZINT_ERROR || !sym->vector) {
        out.error = QString::fromUtf8(sym->errtxt);
        return out;
    }
    // These sizes divide each rectangle below, so an empty symbol has to leave first.
    const double w = sym->vector->width, h = sym->vector->height;
    if (w <= 0 || h <= 0) {
        out.error = QStringLiteral("Pusty kod kreskowy");
        return out;
    }
    for (const zint_vector_rect* r = sym->vector->rectangles; r; r = r->next)
        if (r->colour == -1 || r->colour == 7)
            out.bars.append(QRectF(r->x / w, r->y / h, r->width / w, r->height / h));
    out.humanText = QString::fromUtf8(reinterpret_cast<const char*>(sym->text));
    out.ok = true;
    return out;
}

} // namespace kalvero::report
