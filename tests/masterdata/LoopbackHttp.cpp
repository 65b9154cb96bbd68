#include "LoopbackHttp.h"

#include <QStringEncoder>
#include <QTcpSocket>

namespace kalvero::test {

LoopbackHttp::LoopbackHttp() {
    // Port 0 lets the system pick a free port, which base() then reads back.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = m_server.nextPendingConnection()) {
            s->setParent(this);
            connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
        }
    });
}

QString LoopbackHttp::base() const {
    return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
}

void LoopbackHttp::set(const QString& pathAndQuery, const QByteArray& body, int status) {
    m_routes[pathAndQuery] = {status, body, false};
}

void LoopbackHttp::hang(const QString& pathAndQuery) {
    m_routes[pathAndQuery] = {200, {}, true};
}

void LoopbackHttp::drip(const QString& pathAndQuery, const QByteArray& body, int everyMs) {
    m_routes[pathAndQuery] = {200, body, false, everyMs};
}

void LoopbackHttp::serve(QTcpSocket* s) {
    // A request may arrive in pieces, so what has been read stays on the socket: "GET /a HT"
    // waits, and the piece with the blank line completes it.
    QByteArray buf = s->property("buf").toByteArray() + s->readAll();
    s->setProperty("buf", buf);
    if (s->property("done").toBool() || !buf.contains("\r\n\r\n"))
        return;
    // Set before onRequest runs, so that a callback which processes events, or bytes arriving
    // later, cannot get the same request answered twice.
    s->setProperty("done", true);
    const QList<QByteArray> line = buf.left(buf.indexOf("\r\n")).split(' ');
    const QString path = line.size() > 1 ? QString::fromLatin1(line.at(1)) : QString();
    requests << path;
    if (onRequest)
        onRequest(path);
    // Looked up only after onRequest, so the callback can still add or change the route for this
    // very request.
    const auto it = m_routes.constFind(path);
    if (it != m_routes.constEnd() && it->hang)
        return;
    const Odpowiedz r = it != m_routes.constEnd() ? *it : Odpowiedz{404, QByteArray("nie ma"), false, 0};
    QByteArray head = "HTTP/1.1 " + QByteArray::number(r.status) + (r.status == 200 ? " OK" : " Blad") + "\r\n";
    head += "Content-Length: " + QByteArray::number(r.body.size()) + "\r\nConnection: close\r\n\r\n";
    if (s->state() != QAbstractSocket::ConnectedState)
        return;
    if (r.dripMs > 0) {
        s->write(head);
        auto* t = new QTimer(s);
        // The timer is the socket's child and dies with it. The lambda keeps its own body and
        // position: 3 bytes at 100 ms go out at about 100, 200 and 300, and the tick at 400 closes
        // the connection.
        connect(t, &QTimer::timeout, s, [s, t, body = r.body, sent = qsizetype(0)]() mutable {
            if (s->state() != QAbstractSocket::ConnectedState || sent >= body.size()) {
                t->stop();
                s->disconnectFromHost();
                return;
            }
            s->write(body.mid(sent++, 1));
        });
        t->start(r.dripMs);
        return;
    }
    s->write(head + r.body);
    s->disconnectFromHost();
}

QByteArray IndexPage(const QStringList& links) {
    QByteArray page = "<html><head><title>Kursy średnie</title></head><body>\n<h1>Tabela A</h1>\n";
    for (const QString& l : links)
        page += "<p><a href=\"" + l.toLatin1() + "\" class=\"x\">" + l.toLatin1() + "</a></p>\n";
    return page + "</body></html>\n";
}

QByteArray TabelaKursow(const QString& numer, const QString& data, const QList<PozycjaTabeli>& pozycje) {
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-2\"?>\n<tabela_kursow typ=\"A\">\n"
                               "<numer_tabeli>%1</numer_tabeli>\n<data_publikacji>%2</data_publikacji>\n")
                    .arg(numer, data);
    for (const PozycjaTabeli& p : pozycje) {
        x += QStringLiteral("<pozycja>\n<nazwa_waluty>%1</nazwa_waluty>\n").arg(p.nazwa);
        // A null multiplier leaves the element out, while an empty but non-null one writes it
        // empty.
        if (!p.przelicznik.isNull())
            x += QStringLiteral("<przelicznik>%1</przelicznik>\n").arg(p.przelicznik);
        x += QStringLiteral("<kod_waluty>%1</kod_waluty>\n<kurs_sredni>%2</kurs_sredni>\n</pozycja>\n")
                 .arg(p.kod, p.kurs);
    }
    x += QStringLiteral("</tabela_kursow>\n");
    QStringEncoder enc("ISO-8859-2");
    return enc.isValid() ? QByteArray(enc.encode(x)) : x.toUtf8();
}

} // namespace kalvero::test
