/*
 * Supplies what the statements have in common: reading parameters, wording texts and numbers,
 * handling errors and drawing the frame around the rows. Parameter failures travel as
 * EParamFailed, which TStatementParams::read catches, while database and other errors are caught
 * in TStatement::run and end in refuse. The header and memo functions copy m_firm, m_warehouse,
 * m_period and m_memo into the layout when called, so these must be filled beforehand. The number
 * functions return a printed text together with a plain number, which stays empty when the text is
 * not a number.
 */
#include "U_StatementFrame.h"

#include "U_DateText.h"
#include "U_DisplayMask.h"
#include "U_Globals.h"
#include "U_StatementsDb.h"
#include "U_SysExceptions.h"

#include <QRegularExpression>

#include <stdexcept>

namespace kalvero::statements {

using namespace report;

namespace {
// Raised inside a parameter block: a parameter cannot be read.
struct EParamFailed : std::runtime_error {
    using std::runtime_error::runtime_error;
};
} // namespace

// ---- parameters ----

QDate TStatementParams::date(const QString& name, const QDate& fallback) {
    if (m_fallback)
        return fallback;
    const QString t = m_bag.GetValue(name).toString().trimmed();
    const QDate d = DateFromText(t);
    if (!d.isValid())
        throw EParamFailed(QStringLiteral("data %1: '%2'").arg(name, t).toStdString());
    return d;
}

int TStatementParams::integer(const QString& name, int defaultValue) {
    return m_fallback ? defaultValue : m_bag.GetInteger(name, defaultValue);
}

QString TStatementParams::text(const QString& name, const QString& fallback) {
    if (m_fallback)
        return fallback;
    // An invalid variant means the parameter is absent and fails the block, while a present but
    // empty one passes.
    const QVariant v = m_bag.GetValue(name);
    if (!v.isValid())
        throw EParamFailed(QStringLiteral("brak parametru %1").arg(name).toStdString());
    return v.toString().trimmed();
}

QString TStatementParams::textOr(const QString& name, const QString& defaultValue) {
    return m_fallback ? defaultValue : m_bag.GetString(name, defaultValue).trimmed();
}

qint64 TStatementParams::mask(const QString& name) {
    if (m_fallback)
        return 0;
    bool ok = false;
    // "5" gives 5, that is bits 0 and 2. "-1" is a number but not above 0, and a value beyond 63
    // bits fails to convert, so both give 0.
    const qint64 m = m_bag.GetString(name, QString()).trimmed().toLongLong(&ok);
    return ok && m > 0 ? m : 0;
}

// Does nothing in the fallback pass, so the block runs on past the call and must cope with the bad
// value itself.
void TStatementParams::fail(const QString& reason) {
    if (!m_fallback)
        throw EParamFailed(reason.toStdString());
}

// The block may run twice, the first time only in part, so it must set its results afresh and not
// append to what the first pass left. Other exceptions than EParamFailed pass through to the
// caller.
QString TStatementParams::read(const std::function<void(TStatementParams&)>& block) {
    m_fallback = false;
    m_failure.clear();
    try {
        block(*this);
        return QString();
    } catch (const EParamFailed& e) {
        m_failure = QString::fromUtf8(e.what());
    }
    m_fallback = true;
    block(*this);
    // The result tells success from failure by being empty, so a failure without a text still has
    // to return something.
    return m_failure.isEmpty() ? QStringLiteral("?") : m_failure;
}

// ---- texts ----

QString PeriodCaption(const QDate& od, const QDate& do_) {
    if (od != do_)
        return QStringLiteral("w okresie: ") + DateText(od) + QStringLiteral("  -  ") + DateText(do_);
    return QStringLiteral("w dniu: ") + DateText(od);
}

QString WarehouseLine(int nrMag, const QString& nazwa) {
    // Pads to four digits, 7 giving 0007, and leaves longer numbers whole. The name is joined on
    // after arg(), so a percent sign in it is not taken for a placeholder.
    return QStringLiteral("Magazyn nr: %1. ").arg(nrMag, 4, 10, QLatin1Char('0')) + nazwa;
}

QString DateKindSuffix(int kind) {
    switch (kind) {
    case 1:
        return QStringLiteral(" (data fiskalizacji)");
    case 2:
        return QStringLiteral(" (data dostawy)");
    default:
        return QStringLiteral(" (data wystawienia)");
    }
}

// The limit is tested after a name is added, so a line may exceed it, and the prefix is not
// counted. With limit 10, "Farby" makes 6 characters with its comma and stays open; "Kleje" brings
// it to 12, which closes the line as "Farby,Kleje". Names left over at the end form a last line.
QStringList GroupMemoLines(const std::vector<std::pair<int, QString>>& groups, qint64 mask, const QString& prefix,
                           int limit) {
    QStringList out;
    if (mask <= 0)
        return out;
    QString running;
    for (const auto& [bit, name] : groups) {
        // A group without a name has nothing to print: no empty place between commas.
        if (bit < 0 || bit > 63 || !(quint64(mask) & (quint64(1) << bit)) || name.trimmed().isEmpty())
            continue;
        running += name.trimmed() + QLatin1Char(',');
        if (running.size() > limit) {
            out << prefix + running.left(running.size() - 1);
            running.clear();
        }
    }
    if (running.size() > 1)
        out << prefix + running.left(running.size() - 1);
    return out;
}

TPrintedNumber MoneyText(const QVariant& value, const QString& zeroText, int decimals) {
    if (value.isNull() || !value.isValid())
        return {};
    const auto c = Currency::fromVariant(value);
    // Text that is no amount is printed as it stands, without a number.
    if (!c)
        return {value.toString(), QString()};
    // A null zeroText, the default, lets zero print through the mask; a non-null one replaces it,
    // even when empty.
    if (!zeroText.isNull() && *c == Currency())
        return {zeroText, QString()};
    // Only 1 and 3 are honoured besides 2; a request for 0 or 4 places prints two.
    const int places = decimals == 3 || decimals == 1 ? decimals : 2;
    const QString mask = places == 3   ? QStringLiteral("#,##0.000")
                         : places == 1 ? QStringLiteral("#,##0.0")
                                       : QStringLiteral("#,##0.00");
    // Thousands separated by blanks, as the statements' masks group them.
    return {FormatNumber(*c, mask).replace(G().Fmt.ThousandSeparator, QLatin1Char(' ')), c->toFixed(places)};
}

TPrintedNumber DecimalText(Currency value) {
    return {value.toString().replace(QLatin1Char('.'), G().Fmt.DecimalSeparator), value.toString()};
}

TPrintedNumber RateText(const QVariant& value) {
    const QString t = value.toString().trimmed();
    // "23" and "5,5" count as numbers, the latter exported as 5.5; "zw" and signed values stay
    // text only.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+([.,][0-9]+)?$"));
    if (!digits.match(t).hasMatch())
        return {t, QString()};
    return {t, QString(t).replace(QLatin1Char(','), QLatin1Char('.'))};
}

TReportControl RateField(const QString& column) {
    return Expr([column](const TReportContext& c) { return RateText(c.field(column)); });
}

// For 1.00 of 3.00 the quotient is 3333 with a remainder, giving 33.33. Ties show with a total of
// 160.00: 1.00 is 62.5 hundredths and becomes 0.62, while 3.00 is 187.5 and becomes 1.88.
TPrintedNumber SharePercentText(Currency part, Currency total) {
    if (total.isZero())
        return {};
    // Hundredths of a per cent: part × 10000 / total, exact in 128 bits, then the tie to the even hundredth.
    __int128 num = __int128(part.raw()) * 10000;
    __int128 den = total.raw();
    // The sign moves to the numerator, because the remainder tests below need a positive divisor.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    // C++ division cuts towards zero, so a negative remainder is turned into a floor quotient with
    // a remainder from 0 up. For -1.00 of 160.00, -62 becomes -63, and the tie then goes to the
    // even -62.
    if (r < 0) {
        --q;
        r += den;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0))
        ++q;
    return MoneyText(Currency::fromRaw(int64_t(q) * 100).toString());
}

// ---- the form ----

TStatement::TStatement(TMyReport& report) : m_report(report) {
    m_version = GetVersionText();
}

// Throws without a connection, so look-ups that use it belong inside run(), which turns the
// exception into the statement's refusal.
DbConnection& TStatement::conn() {
    if (!m_report.Conn)
        throw std::runtime_error("brak połączenia z bazą danych");
    return *m_report.Conn;
}

void TStatement::readParams(const std::function<void(TStatementParams&)>& block, const QString& failureText,
                            bool silent) {
    TStatementParams p(m_report.Params);
    const QString failure = p.read(block);
    // The reason from read() only decides whether to speak; the user sees failureText. The
    // statement is not marked failed here, so later steps go on with the fallbacks.
    if (!failure.isEmpty() && !silent && m_report.Hooks.message)
        m_report.Hooks.message(1, failureText, QStringLiteral("0"));
}

void TStatement::refuse(const QString& text) {
    if (m_failed)
        return;
    // Set before the message and even without a hook, so a second refusal stays silent and the
    // first text is the one shown.
    m_failed = true;
    if (m_report.Hooks.message)
        m_report.Hooks.message(1, text, QStringLiteral("0"));
}

// Once the statement has failed, later steps are skipped, so steps can be called in a row without
// testing each result.
bool TStatement::run(const std::function<void()> step) {
    if (m_failed)
        return false;
    try {
        step();
        return true;
    } catch (const EDatabaseError& e) {
        LogCaughtError(QStringLiteral("TStatement.FormCreate"), std::current_exception());
        refuse(DbErrorText(e));
    } catch (const std::exception& e) {
        LogCaughtError(QStringLiteral("TStatement.FormCreate"), std::current_exception());
        refuse(ErrorText(e));
    }
    return false;
}

void TStatement::firmAndWarehouse(const QString& nrMag) {
    // A blank number stands for all warehouses, whereas text that is no number is an error and not
    // a fallback.
    if (nrMag.trimmed().isEmpty()) {
        m_warehouse = QStringLiteral("Wszystkie magazyny");
        m_firm = OwnFirmName(conn()).value_or(QString());
        return;
    }
    bool ok = false;
    const int n = nrMag.trimmed().toInt(&ok);
    if (!ok)
        throw std::runtime_error(QStringLiteral("Numer magazynu nie jest liczbą: %1").arg(nrMag).toStdString());
    // A warehouse without a row leaves both lines empty rather than printing a design caption.
    if (const auto w = Warehouse(conn(), n)) {
        m_firm = w->nazwaFirmy;
        m_warehouse = WarehouseLine(w->nrMag, w->nazwa);
    }
}

void TStatement::pageFooter(TReportLayout& l, double width) {
    TReportBand& f = l.PageFooter();
    f.height(16).font(Regular, 7);
    f.add(HLine().at(0, 1, width, 0.5).pen(0.5));
    f.add(Label(QStringLiteral("drukowano dn: ")).at(0, 3, 76, 11));
    f.add(Sys(SysData::Date, QStringLiteral("dd-mm-yyyy")).at(78, 3, 60, 11));
    f.add(Label(QStringLiteral("o godz. ")).at(142, 3, 40, 11));
    f.add(Sys(SysData::Time, QStringLiteral("hh:nn")).at(182, 3, 40, 11));
    // This function is static and cannot reach m_version, so the version comes from the layout
    // variable LVer that pageHeader sets.
    f.add(Expr([](const TReportContext& c) { return c.var(QStringLiteral("LVer")); })
              .named(QStringLiteral("LVer"))
              .at(width / 2 - 150, 3, 300, 11)
              .center());
    f.add(Expr([](const TReportContext& c) { return QStringLiteral("str. ") + QString::number(c.pageNumber()); })
              .at(width - 80, 3, 80, 11)
              .right());
}

void TStatement::pageHeader(TReportLayout& l, double width, const QString& title) {
    l.vars.insert(QStringLiteral("LVer"), m_version);
    TReportBand& h = l.PageHeader();
    h.height(58).font(Regular, 8);
    h.add(Label(m_firm).named(QStringLiteral("LNazwaFirmy")).at(0, 0, width * 0.6, 12).font(Bold, 9));
    h.add(Label(m_warehouse).named(QStringLiteral("LNazwaMagazynu")).at(0, 13, width * 0.6, 12));
    h.add(Label(title).named(QStringLiteral("LTyt")).at(0, 28, width, 16).center().font(Bold, 12));
    h.add(Label(m_period).named(QStringLiteral("LOkres")).at(0, 44, width, 12).center().font(Regular, 9));
}

void TStatement::memoBand(TReportLayout& l, double width) {
    TReportBand& t = l.Title();
    const int lines = int(m_memo.size());
    // Each entry is reckoned as one line of 11: three entries make a band of 37, with 4 left as a
    // gap below the text.
    t.height(lines ? lines * 11 + 4 : 0).font(Regular, 8);
    if (lines)
        t.add(Memo(m_memo.join(QLatin1Char('\n'))).named(QStringLiteral("MOgraniczenia")).at(0, 0, width, lines * 11));
}

} // namespace kalvero::statements
