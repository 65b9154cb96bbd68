/*
 * Downloads the bank's page of exchange rates, follows its links to a rate table and parses that
 * table. Pobierz runs PobierzTabele, which leaves the raw table in Tekst, and then PobierzDane,
 * which reads Tekst into Dane. Both transfers go through get(), which waits in a local event loop,
 * so other events are handled meanwhile and Przerwij can be called. The site address, the run's
 * clock and the cancel flag are set at the start of PobierzTabele and shared by all its transfers.
 */
#include "U_KursyPobieranie.h"

#include "U_Globals.h"
#include "U_RegPrefs.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

namespace kalvero {

QString DomyslnyAdresKursow() {
    return QStringLiteral("https://www.nbp.pl/home.aspx?f=/kursy/kursya.html");
}

// A blank setting and the value PrefsOperationError both lead to the default address.
QString AdresKursow() {
    const QString v = ReadRegValue(QStringLiteral("Config"), QStringLiteral("AdresKursowWalut")).trimmed();
    return v.isEmpty() || v == PrefsOperationError ? DomyslnyAdresKursow() : v;
}

TZorv_KursyWalut::TZorv_KursyWalut(QObject* parent) : QObject(parent) {}

TZorv_KursyWalut::~TZorv_KursyWalut() {
    if (m_reply)
        m_reply->abort();
}

// Records the outcome and hands the same value back, so callers can leave with it in one
// statement.
TZorv_KursyWalut::Wynik TZorv_KursyWalut::fail(Wynik w, const QString& opis) {
    m_wynik = w;
    m_opis = opis;
    return w;
}

bool TZorv_KursyWalut::allowed(const QUrl& url) const {
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           url.host().compare(m_site.host(), Qt::CaseInsensitive) == 0 &&
           url.port(scheme == QLatin1String("https") ? 443 : 80) ==
               m_site.port(m_site.scheme() == QLatin1String("https") ? 443 : 80);
}

// The flag is set before the abort, because the abort ends the wait in get(), which then checks
// the flag to report Przerwano instead of a timeout.
void TZorv_KursyWalut::Przerwij() {
    m_cancelled = true;
    if (m_reply)
        m_reply->abort();
}

QByteArray TZorv_KursyWalut::get(const QUrl& url, const QString& etap, bool& ok) {
    ok = false;
    // The clock runs from the start of PobierzTabele, so the page and all tables share one time
    // budget.
    const qint64 left = LimitCalosciMs - m_run.elapsed();
    if (left <= 0) {
        fail(Wynik::ZaDlugo, QStringLiteral("Przekroczono czas pobierania kursów walut."));
        return {};
    }
    QNetworkRequest req(url);
    // With this policy a redirect goes on only after redirectAllowed is emitted, which lets the
    // handler below check each target first.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    req.setMaximumRedirectsAllowed(5);
    // The shorter limit applies, and runBound remembers which one it was for the message. If an
    // answer may take 30 s but only 12 s of the run are left, the transfer gets 12 s and runBound
    // is true.
    const bool runBound = left < LimitOdpowiedziMs;
    const int limitMs = int(qMin<qint64>(LimitOdpowiedziMs, left));
    req.setTransferTimeout(limitMs);
    QNetworkReply* rep = m_nam.get(req);
    m_reply = rep;
    QByteArray data;
    bool tooBig = false, redirectRefused = false, timedOut = false;
    // The transfer timeout only notices a silent sender; one that drips a byte now and then is cut here, so the
    // answer's and the run's limits hold whatever the sender does.
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, rep, [&, rep] {
        timedOut = true;
        rep->abort();
    });
    deadline.start(limitMs);
    auto overLimit = [&] {
        tooBig = true;
        rep->abort();
    };
    connect(rep, &QNetworkReply::redirected, rep, [&, rep](const QUrl& to) {
        if (allowed(to)) {
            emit rep->redirectAllowed();
        } else {
            redirectRefused = true;
            rep->abort();
        }
    });
    connect(rep, &QNetworkReply::downloadProgress, rep, [&](qint64 got, qint64 total) {
        // The announced size is tested too, so an oversized answer can be refused before its body
        // arrives. An unknown total is -1, and then the received count decides.
        if (total > MaxRozmiar || got > MaxRozmiar)
            overLimit();
        else if (OnProgress)
            OnProgress(etap, got, total);
    });
    connect(rep, &QNetworkReply::readyRead, rep, [&, rep] {
        // Reading at most one byte beyond the limit is enough to detect an oversized answer
        // without storing more of it.
        data += rep->read(MaxRozmiar + 1 - data.size());
        if (data.size() > MaxRozmiar)
            overLimit();
    });
    QEventLoop loop;
    connect(rep, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished would not signal again, and the loop would never end.
    if (!rep->isFinished())
        loop.exec();
    // Picks up bytes still buffered at the end, under the same size limit.
    if (!tooBig && rep->bytesAvailable() > 0) {
        data += rep->read(MaxRozmiar + 1 - data.size());
        tooBig = data.size() > MaxRozmiar;
    }
    const QNetworkReply::NetworkError err = rep->error();
    const int status = rep->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString errText = rep->errorString();
    m_reply = nullptr;
    // The handlers capture local variables by reference, so none may run after this function
    // returns.
    QObject::disconnect(rep, nullptr, nullptr, nullptr);
    rep->deleteLater();
    // The order matters: each deliberate abort also leaves a cancelled error on the reply, so the
    // specific flags are tested before the general errors. A status of 0 means that no HTTP status
    // was received.
    if (m_cancelled)
        fail(Wynik::Przerwano, QStringLiteral("Pobieranie kursów walut przerwano."));
    else if (tooBig)
        fail(Wynik::ZaDuzo,
             QStringLiteral("Odpowiedź serwera %1 przekracza %2 bajtów.").arg(url.host()).arg(MaxRozmiar));
    else if (timedOut && runBound)
        fail(Wynik::ZaDlugo, QStringLiteral("Przekroczono czas pobierania kursów walut."));
    else if (redirectRefused)
        fail(Wynik::BladSieci, QStringLiteral("Serwer %1 przekierował pobieranie do innego serwera.").arg(url.host()));
    else if (timedOut || err == QNetworkReply::OperationCanceledError || err == QNetworkReply::TimeoutError)
        fail(Wynik::ZaDlugo, QStringLiteral("Serwer %1 nie odpowiedział w czasie.").arg(url.host()));
    else if (err != QNetworkReply::NoError)
        fail(Wynik::BladSieci, QStringLiteral("Błąd połączenia z serwerem %1: %2").arg(url.host(), errText));
    else if (status != 0 && (status < 200 || status > 299))
        fail(Wynik::BladSieci, QStringLiteral("Serwer %1 odpowiedział kodem HTTP %2.").arg(url.host()).arg(status));
    else
        ok = true;
    return ok ? data : QByteArray();
}

// Returns at the first text that looks like a rate table. A failed transfer ends the run, while a
// page that is no table only moves on to the next link.
TZorv_KursyWalut::Wynik TZorv_KursyWalut::PobierzTabele() {
    m_cancelled = false;
    m_wynik = Wynik::OK;
    m_opis.clear();
    Tekst.clear();
    m_run.start();
    m_site = QUrl(Adres.trimmed().isEmpty() ? AdresKursow() : Adres.trimmed());
    const QString scheme = m_site.scheme().toLower();
    if (!m_site.isValid() || m_site.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return fail(
            Wynik::ZlyAdres,
            QStringLiteral("Adres strony kursów walut \"%1\" nie jest adresem http ani https.").arg(m_site.toString()));
    bool ok = false;
    const QByteArray page = get(m_site, QStringLiteral("strona banku"), ok).trimmed();
    if (!ok)
        return m_wynik;
    if (page.isEmpty())
        return fail(Wynik::PustaStrona, QStringLiteral("Strona banku jest pusta."));
    const QStringList links = LinkiDoTabel(page, MaxOdnosnikow);
    if (links.isEmpty())
        return fail(Wynik::BrakOdnosnika, QString());
    // A table link is taken from the site's root.
    QUrl root = m_site;
    root.setPath(QStringLiteral("/"));
    root.setQuery(QString());
    root.setFragment(QString());
    bool anyTried = false;
    for (const QString& link : links) {
        // A link starting with "//" names its own host, so it is not joined to the root; having no
        // scheme, it is then refused by allowed().
        const QUrl target = QUrl(link).isRelative() && !link.startsWith(QLatin1String("//"))
                                ? QUrl(root.toString() + link)
                                : QUrl(link);
        if (!allowed(target))
            continue; // a link to another site is never followed
        anyTried = true;
        const QByteArray text = get(target, QStringLiteral("tabela kursów"), ok).trimmed();
        if (!ok)
            return m_wynik;
        if (ZawieraTabeleKursow(text)) {
            Tekst = text;
            return Wynik::OK;
        }
    }
    // BrakTabeli means that permitted links were read but held no table; BrakOdnosnika means that
    // no link was permitted.
    return fail(anyTried ? Wynik::BrakTabeli : Wynik::BrakOdnosnika, QString());
}

// Needs the text left in Tekst by PobierzTabele. Parsing goes into a local table, so a failure
// leaves the previous Dane unchanged.
TZorv_KursyWalut::Wynik TZorv_KursyWalut::PobierzDane() {
    if (Tekst.trimmed().isEmpty())
        return fail(Wynik::BrakDanych, QString());
    TZorv_TabelaKursow t;
    QString why;
    const BladTabeli b = CzytajTabeleKursow(Tekst, Clock::today(), t, &why);
    if (b != BladTabeli::Brak)
        return fail(b == BladTabeli::Pusta ? Wynik::BrakDanych : Wynik::BladTabeli, why);
    Dane = std::move(t);
    m_wynik = Wynik::OK;
    return Wynik::OK;
}

bool TZorv_KursyWalut::Pobierz() {
    // The second step is skipped when the first fails, which keeps the first step's outcome and
    // description.
    return PobierzTabele() == Wynik::OK && PobierzDane() == Wynik::OK;
}

} // namespace kalvero
