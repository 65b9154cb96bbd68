#include "U_TranFKRun.h"

#include "U_AnsiText.h"
#include "U_DbSavepoint.h"
#include "U_SysExceptions.h"
#include "U_TranFKDb.h"
#include "U_TypedDate.h"

#include <QDir>
#include <optional>

namespace kalvero {

namespace {

// One section of a file: the status shown while it is read, its name in a failure, its rows and layout.
struct Section {
    QString status;
    QString name;
    void (*read)(DbConnection&, int, const FkRowSink&);
    const TFkLayout* layout;
};

// One file: its full path and its sections.
struct File {
    QString path;
    QList<Section> sections;
    bool fixed = false;
};

QString failureText(const QString& what) {
    return QStringLiteral("Błąd odczytu danych: %1 - powtórz transmisję !!!").arg(what);
}

class Runner {
public:
    Runner(DbConnection& c, const TTranFKParams& p, const TFkStatus& status) : m_c(c), m_p(p), m_status(status) {}

    void say(const QString& text) {
        r.message = text;
        if (m_status)
            m_status(text);
    }

    // The checks every run begins with; false after the status says what is wrong.
    bool checks() {
        say(QString());
        if (m_p.tryb == 0) {
            r.dataDo = TypedDate(m_p.dataDo);
            if (!r.dataDo.isValid()) {
                say(QStringLiteral("Podaj prawidłowo datę !!!"));
                return false;
            }
        } else {
            r.dataDo = m_p.today;
        }
        if (m_p.nrMag <= 0) {
            say(QStringLiteral("Musi być wybrany magazyn !!!"));
            return false;
        }
        if (m_p.sciezka.trimmed().isEmpty()) {
            say(QStringLiteral("Musi być podana ścieżka transmisji !!!"));
            return false;
        }
        m_folder = FkFolder(m_p.sciezka);
        if (!QDir().mkpath(m_folder)) {
            say(QStringLiteral("Nie mogę utworzyć podanej ścieżki transmisji !!!"));
            return false;
        }
        return true;
    }

    bool required(const QString& name, const char* message) {
        if (!name.trimmed().isEmpty())
            return true;
        say(QString::fromUtf8(message));
        return false;
    }

    QString path(const QString& name) const { return FkFilePath(m_folder, name); }

    // Reads every section of every file and writes each file whose sections were all read whole. The first
    // section or file that failed is kept; nothing is marked after one. A section's rows are written to the file as
    // they arrive and none is kept, so a year of documents takes the memory of a few rows; a file takes its name only
    // when it was written whole. Each section reads behind a savepoint of the run's transaction: a section that fails
    // is undone alone, so the sections after it still read (and the later files are written) with their own rows,
    // and its own error is the one kept, not a later "transaction is aborted".
    void build(const QList<File>& files) {
        for (const File& f : files) {
            TAnsiLineWriter out(f.path);
            QString error;
            const bool opened = out.open(&error);
            bool whole = true;
            for (const Section& s : f.sections) {
                say(s.status);
                TFkRemarks remarks; // kept only when the section was read whole
                TFkLineMaker lines(*s.layout, f.fixed, m_p.today, remarks);
                try {
                    DbSavepoint part(m_c);
                    s.read(m_c, m_p.nrMag, [&](const DbRow& row) {
                        const QString line = lines.line(row);
                        if (opened)
                            out.add(line);
                    });
                    part.release();
                    m_remarks.add(remarks);
                } catch (const std::exception& e) {
                    LogCaughtError(s.status, std::current_exception());
                    whole = false;
                    if (m_failed.isEmpty()) {
                        m_failed = failureText(s.name);
                        r.detail = ErrorText(e);
                    }
                }
            }
            if (!whole)
                continue;
            if (!opened || !out.commit(&error)) {
                if (m_failed.isEmpty())
                    m_failed = QStringLiteral("Nie mogę zapisać pliku %1 - powtórz transmisję !!!").arg(f.path);
                continue;
            }
            r.written << f.path;
        }
    }

    // Marks what was sent when everything was written; the run's end.
    void finish(const std::function<void()>& mark) {
        r.remarks = m_remarks.lines();
        if (!m_failed.isEmpty()) {
            say(m_failed);
            return;
        }
        if (m_p.tryb == 0) {
            say(QStringLiteral("Proszę czekać - zatwierdzam dokumenty"));
            try {
                mark();
                m_tx->commit();
            } catch (const std::exception& e) {
                LogCaughtError(QStringLiteral("tr_TransmisjaFK_koniec"), std::current_exception());
                r.detail = ErrorText(e);
                say(QStringLiteral("Błąd aktualizacji dokumentów - powtórz transmisję !!!"));
                return;
            }
            r.marked = true;
        } else {
            // The repeat's snapshot only read; ending it cannot lose anything.
            RunOptional(QStringLiteral("TranFK.KoniecPowtorzenia"), [this] { m_tx->commit(); });
        }
        say(QStringLiteral("Koniec"));
        r.ok = true;
    }

    // Runs the selection of a new transfer; false after the status says why there is nothing to send. A repeat
    // needs a last transfer. A new transfer's selection, files and marks are one transaction, committed by
    // finish(): a run that fails leaves the last transfer's selection (what a repeat writes) as it was. A repeat
    // reads every section from one read-only snapshot: a new transfer that another user commits while it reads
    // stays out of all of its sections, so its file holds one transfer, never the sections of two.
    bool select(const std::function<void()>& selection, bool platnosci) {
        if (m_p.tryb != 0) {
            m_tx.emplace(m_c);
            MakeSnapshot(m_c);
            if (JestOstatniaTransmisja(m_c, m_p.nrMag, platnosci))
                return true;
            m_tx.reset();
            say(QStringLiteral("Brak ostatniej transmisji do powtórzenia !!!"));
            return false;
        }
        say(QStringLiteral("Proszę czekać - wybieram dane do transmisji !!!"));
        try {
            m_tx.emplace(m_c);
            selection();
        } catch (const std::exception& e) {
            LogCaughtError(QStringLiteral("tr_TransmisjaFK"), std::current_exception());
            r.detail = ErrorText(e);
            m_tx.reset();
            const auto* db = dynamic_cast<const EDatabaseError*>(&e);
            say(db && db->sqlState() == TransmisjaTrwaState
                    ? QStringLiteral("Inny użytkownik wykonuje właśnie transmisję z tego magazynu !!!")
                    : QStringLiteral("Brak danych do transmisji !!!"));
            return false;
        }
        return true;
    }

    TTranFKResult r;
    DbConnection& m_c;
    const TTranFKParams& m_p;
    const TFkStatus& m_status;
    QString m_folder;
    QString m_failed;
    TFkRemarks m_remarks;
    // A new transfer's, from its selection to its marks; a repeat's read-only snapshot.
    std::optional<DbTransaction> m_tx;
};

} // namespace

int FkScopeCode(const QString& text) {
    if (text == QStringLiteral("Sprzedaż"))
        return 1;
    if (text == QStringLiteral("Pozostałe dokumenty"))
        return 2;
    if (text == QStringLiteral("Zakup"))
        return 3;
    return 0;
}

QString DateToMMDDYY(const QDate& d) {
    return QStringLiteral("%1%2%3")
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(((d.year() - 2000) % 100 + 100) % 100, 2, 10, QLatin1Char('0'));
}

QString FkFolder(const QString& typed) {
    QString f = typed.trimmed();
    if (f.size() > 1 && (f.endsWith(QLatin1Char('\\')) || f.endsWith(QLatin1Char('/'))))
        f.chop(1);
    return f;
}

QString FkFilePath(const QString& folder, const QString& name) {
    QString p = folder + QLatin1Char('/') + name.trimmed();
    if (!p.contains(QLatin1Char('.')))
        p += QStringLiteral(".txt");
    return p;
}

TTranFKResult RunTranFK(DbConnection& c, const TTranFKParams& p, const TFkStatus& status) {
    Runner run(c, p, status);
    if (!run.checks() || !run.required(p.alg, "Musi być podany plik naliczeń !!!"))
        return run.r;
    if (p.poprz && (!run.required(p.rej, "Musi być podany plik rejestru sprzedaży!!!") ||
                    !run.required(p.rejZ, "Musi być podany plik rejestru zakupu!!!") ||
                    !run.required(p.odb, "Musi być podany plik kontrahentów !!!")))
        return run.r;
    TTranFKResult& r = run.r;
    r.pathAlg = run.path(p.alg);
    if (p.poprz) {
        r.pathRej = run.path(p.rej);
        r.pathRejZ = run.path(p.rejZ);
        r.pathOdb = run.path(p.odb);
        if (!p.ww.trimmed().isEmpty())
            r.pathWW = run.path(p.ww);
    }
    if (!run.select([&] { TransmisjaFK(c, r.dataDo, p.nrMag, p.sciezka, p.alg, p.rej, p.odb, p.rejZ, p.co); }, false))
        return r;
    const Section d{QString(), QStringLiteral("księgowania"), TransmisjaAlgFK, nullptr};
    const Section rej{QString(), QStringLiteral("rejestr sprzedaży"), TransmisjaRejFK, nullptr};
    const Section zak{QString(), QStringLiteral("rejestr zakupu"), TransmisjaRejZakFK, nullptr};
    const Section odb{QString(), QStringLiteral("kontrahenci"), TransmisjaOdbFK, nullptr};
    const Section ww{QString(), QStringLiteral("obroty wewnątrzwspólnotowe"), TransmisjaFkWW, nullptr};
    auto with = [](Section s, const char* statusText, const TFkLayout& layout) {
        s.status = QString::fromUtf8(statusText);
        s.layout = &layout;
        return s;
    };
    QList<File> files;
    if (!p.poprz) {
        files << File{r.pathAlg,
                      {with(d, "Proszę czekać - zapisuje księgowania", FkLayoutD()),
                       with(rej, "Proszę czekać - zapisuje rejestru sprzedaży", FkLayoutR()),
                       with(zak, "Proszę czekać - zapisuje rejestru zakupu", FkLayoutZ()),
                       with(odb, "Proszę czekać - zapisuje kontahentów", FkLayoutK()),
                       with(ww, "Proszę czekać - zapisuje obroty wewnątrzwspólnotowe", FkLayoutW())},
                      false};
    } else {
        files << File{r.pathAlg, {with(d, "Proszę czekać - zapisuje plik księgowań", FkFixedPostings())}, true}
              << File{r.pathRej,
                      {with(rej, "Proszę czekać - zapisuje plik rejestru sprzedaży", FkFixedSalesRegister())},
                      true}
              << File{r.pathRejZ,
                      {with(zak, "Proszę czekać - zapisuje plik rejestru zakupu", FkFixedPurchaseRegister())},
                      true}
              << File{r.pathOdb, {with(odb, "Proszę czekać - zapisuje plik kontahentów", FkFixedContractors())}, true};
        if (!r.pathWW.isEmpty())
            files << File{
                r.pathWW,
                {with(ww, "Proszę czekać - zapisuje plik obrotów wewnątrzwspólnotowych", FkFixedIntraCommunity())},
                true};
    }
    run.build(files);
    run.finish([&] { TransmisjaFKKoniec(c, p.nrMag); });
    return r;
}

TTranFKResult RunTranFKWyc(DbConnection& c, const TTranFKParams& p, const TFkStatus& status) {
    Runner run(c, p, status);
    if (!run.checks() || !run.required(p.alg, "Musi być podany plik naliczeń !!!") ||
        !run.required(p.odb, "Musi być podany plik kontrahentów !!!"))
        return run.r;
    TTranFKResult& r = run.r;
    r.pathAlg = run.path(p.alg);
    r.pathOdb = run.path(p.odb);
    if (!run.select([&] { TransmisjaFKWyc(c, r.dataDo, p.nrMag, p.sciezka, p.alg, p.odb); }, true))
        return r;
    run.build({File{r.pathAlg,
                    {Section{QStringLiteral("Proszę czekać - zapisuje plik księgowań"), QStringLiteral("księgowania"),
                             TransmisjaAlgFKWyc, &FkFixedPaymentPostings()}},
                    true},
               File{r.pathOdb,
                    {Section{QStringLiteral("Proszę czekać - zapisuje plik kontahentów"), QStringLiteral("kontrahenci"),
                             TransmisjaOdbFKWyc, &FkFixedPaymentContractors()}},
                    true}});
    run.finish([&] { TransmisjaFKKoniecWyc(c, p.nrMag); });
    return r;
}

} // namespace kalvero
