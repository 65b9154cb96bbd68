/*
 * Turns typed filter text into routine arguments, using typed NULLs for absent values, and lets
 * one TTypedArgs check several inputs before its caller asks error().
 */
#include "U_StatementsLists.h"

#include "U_StatementsDb.h"

namespace kalvero::statements {

QVariant TTypedArgs::number(const QString& text, const QString& what) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return QVariant(QMetaType(QMetaType::Int));
    bool ok = false;
    const int v = t.toInt(&ok);
    if (ok)
        return v;
    // Later failures do not replace the first text. They return the same NULL as an empty field,
    // so error() must be checked before the values are used.
    if (m_error.isEmpty())
        m_error = QStringLiteral("\r\n%1 nie jest liczbą: %2").arg(what, t);
    return QVariant(QMetaType(QMetaType::Int));
}

TRangeList TTypedArgs::ranges(const QString& text) {
    QString error;
    const auto list = ParseRangeList(text, &error);
    if (list)
        return *list;
    if (m_error.isEmpty())
        m_error = error;
    return {};
}

void AppendRanges(QVariantList& args, const TRangeList& list) {
    // One pass for low ends, one for high: 1-5 and 12- append {1,12}, then {5,NULL}.
    for (const bool low : {true, false}) {
        if (list.isEmpty()) {
            args << QVariant(QMetaType(QMetaType::QString));
            continue;
        }
        QStringList ends;
        for (const TRange& r : list) {
            const auto& e = low ? r.lo : r.hi;
            ends << (e ? QString::number(*e) : QStringLiteral("NULL"));
        }
        args << QLatin1Char('{') + ends.join(QLatin1Char(',')) + QLatin1Char('}');
    }
}

QVariant MaskArg(qint64 mask) {
    // Zero and negative masks alike become a 64-bit NULL.
    return mask > 0 ? QVariant(mask) : QVariant(QMetaType(QMetaType::LongLong));
}

QString CardFileLine(DbConnection& c, const QVariant& wk, const QString& typed) {
    const auto n = wk.isNull() ? std::nullopt : CardFileName(c, wk.toInt());
    return n ? QStringLiteral("(") + typed + QStringLiteral(")") + *n : QStringLiteral("Wszystkie kartoteki");
}

} // namespace kalvero::statements
