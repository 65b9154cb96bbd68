#pragma once

#include "U_KursyWalut.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>

class QNetworkReply;

namespace kalvero {

// The address of the bank's index page of average rates, used when the user has set none.
QString DomyslnyAdresKursow();
// The address in use: the per-user setting "Config"/"AdresKursowWalut", else the default.
QString AdresKursow();

// Downloads the current table of average rates from the bank's site: the index page, then the first of its XML
// links on the same site that holds a table. Runs on the calling thread and returns when done, processing
// events meanwhile (so a cancel button works). Everything downloaded is untrusted: each answer is limited in
// size and time, the whole run in time and in the number of links tried, links lead only to the host of the
// configured address, and nothing downloaded is ever run. The last table read stays in `Dane` until a later
// download succeeds.
class TZorv_KursyWalut : public QObject {
    Q_OBJECT
public:
    enum class Wynik {
        OK,
        PustaStrona,   // the index page came back empty
        BrakOdnosnika, // no XML link on the index page
        BrakTabeli,    // no link held a table
        BladTabeli,    // the table cannot be read
        BrakDanych,    // no table text to read
        BladSieci,     // the site could not be reached, or answered with an error
        ZaDuzo,        // an answer over the size limit
        ZaDlugo,       // an answer or the run over its time limit
        Przerwano,     // cancelled by the user
        ZlyAdres       // the configured address is no http(s) address
    };

    explicit TZorv_KursyWalut(QObject* parent = nullptr);
    ~TZorv_KursyWalut() override;

    // The index page; empty: `AdresKursow()` at the time of the download.
    QString Adres;
    // Limits of one run.
    qint64 MaxRozmiar = 4 * 1024 * 1024; // bytes of one answer
    int LimitOdpowiedziMs = 30000;       // one answer
    int LimitCalosciMs = 90000;          // the whole run
    int MaxOdnosnikow = 50;              // links tried

    // Progress: what is being done, bytes received and expected (-1 when unknown).
    std::function<void(const QString& etap, qint64 odebrano, qint64 razem)> OnProgress;

    // `PobierzTabele` and, when it succeeds, `PobierzDane`. True when `Dane` holds the new table.
    bool Pobierz();
    // Finds and downloads the current table into `Tekst`.
    Wynik PobierzTabele();
    // Reads `Tekst` into `Dane`; `Dane` changes only when the text reads without error.
    Wynik PobierzDane();
    // Stops the download under way; the run ends with Przerwano.
    void Przerwij();

    Wynik OstatniWynik() const { return m_wynik; }
    // Why the last run failed, for the user (empty when it did not).
    QString OpisBledu() const { return m_opis; }

    QByteArray Tekst; // the downloaded table's text
    TZorv_TabelaKursow Dane;

private:
    QByteArray get(const QUrl& url, const QString& etap, bool& ok);
    bool allowed(const QUrl& url) const;
    Wynik fail(Wynik w, const QString& opis);

    QNetworkAccessManager m_nam;
    QPointer<QNetworkReply> m_reply;
    QUrl m_site;
    QElapsedTimer m_run; // the whole run's time, on a clock no change of the date can move
    bool m_cancelled = false;
    Wynik m_wynik = Wynik::OK;
    QString m_opis;
};

} // namespace kalvero
