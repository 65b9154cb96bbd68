#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>
#include <functional>

class QTcpSocket;

namespace kalvero::test {

// A tiny HTTP server on the loopback address for download tests: it answers GET requests from a table of
// paths (with their query) written by the test. Nothing leaves the machine.
class LoopbackHttp : public QObject {
    Q_OBJECT
public:
    struct Odpowiedz {
        int status = 200;
        QByteArray body;
        bool hang = false; // never answers
        int dripMs = 0;    // > 0: sends the headers, then one byte of the body every dripMs
    };

    LoopbackHttp();
    // "http://127.0.0.1:port"
    QString base() const;
    void set(const QString& pathAndQuery, const QByteArray& body, int status = 200);
    void hang(const QString& pathAndQuery);
    // A sender that drips: the headers at once, then `body` one byte every `everyMs`, then the end.
    void drip(const QString& pathAndQuery, const QByteArray& body, int everyMs);
    // The paths asked for, in order.
    QStringList requests;
    // Called when a request has been read, before it is answered.
    std::function<void(const QString& path)> onRequest;

private:
    void serve(QTcpSocket* s);
    QTcpServer m_server;
    QHash<QString, Odpowiedz> m_routes;
};

// The bank's index page with these links, in order.
QByteArray IndexPage(const QStringList& links);
// A table of average rates in the published format (decimal comma, ISO-8859-2): rows of code, name, multiplier
// and rate as the table writes them.
struct PozycjaTabeli {
    QString kod, nazwa, przelicznik, kurs;
};
QByteArray TabelaKursow(const QString& numer, const QString& data, const QList<PozycjaTabeli>& pozycje);

} // namespace kalvero::test
