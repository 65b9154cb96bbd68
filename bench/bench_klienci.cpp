// The client register over 100,000 clients: the client list opens on its most recently changed client, and a
// search by name and by tax number is built as the search window builds it (bound values) and read into the
// window's list through the window's loader. Each is compared with the same rows read by a statement written by
// hand into the same kind of dataset, on the same connection, data and warm cache in one run (goal: within 2
// times). The whole window's reaction, which is what the user waits for, is compared as well: the list and its
// follow-up after the scroll to the first client (the client's detail lists, five more statements), against the
// same list and the same detail statements for that client read by hand into datasets (goal: within 2 times).
// The window side starts after the window has been shown and painted (its first paint after showing is no reaction
// to the list); it includes reading the list, the grids' and panels' refresh, the follow-up for the client shown,
// and the window's repaint after it (one pass of the event loop), which the user waits for too. The follow-up used
// to run once for every row the reading passed over and once more after; now it runs once (31.5 ms became 13.8 ms
// on the latest client, paint after showing included). Figures on a loaded machine (cores 2-7 shared), ms:
//   open (latest client)  list 1.85-1.90 vs 0.70-0.94 by hand (2.0-2.7); window 9.7-10.7 vs 2.7-3.4 (3.2-3.6)
//   name, selective       list 6.3-7.1 vs 94-129 (0.05-0.07);           window 14.2-15.9 vs 98-133 (0.12-0.15)
//   name, broad (16,666)  list 484-494 vs 605-649 (0.76-0.80);          window 507-516 vs 608-651 (0.79-0.83)
//   tax number            list 4.2-4.3 vs 2.2-2.5 (1.7-1.9);            window 11.6-12.0 vs 3.7-4.2 (2.7-3.3)
// Where the window's time goes: each reopened list (the shared ReopenQuery) lets events through once, right after
// the statement opens and before the list's controls are enabled again, so what repaints there is little; the
// repaint after the last list, 3-4 ms, is most of the gap left to the list and the follow-up (6-7 ms without it).
// Holding the window's updates off for the whole reaction was measured and rejected: re-enabling them repaints the
// whole window, 17-21 ms instead of 7-10 ms with the repaint included. Skipping the event pass inside the reopen
// changed nothing measurable. The rest is the list's data-aware editors refreshing on every reopen (enableControls
// notifying each field link) and the fields being described anew on every open. Still short of the goal.
// Needs the test cluster: build/tests/kalvero_testdb start (and stop afterwards).
#include "BenchScratchDb.h"
#include "FU_tbl_Klienci.h"
#include "U_DataSet.h"
#include "U_Globals.h"
#include "U_KlientDetail.h"
#include "U_MainTabLoader.h"
#include "U_MasterWindows.h"
#include "U_MyDB.h"
#include "U_SearchInfo.h"
#include "U_SearchSql.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

const char* kFill = R"(
INSERT INTO tslMagazyn (Nr_Mag, Nazwa, Miasto, MetodaRozchodu) VALUES (1, 'Główny', 'Łódź', 1);
INSERT INTO tblKlienci (IDOdbiorcy, Nazwa_Firmy, Akronim, Miasto, Ulica, NIP, Aktualizacja)
SELECT g,
       (ARRAY['Piekarnia', 'Hurtownia', 'Sklep', 'Zakład', 'Spółdzielnia', 'Przedsiębiorstwo'])[g % 6 + 1]
           || ' ' || (ARRAY['Kłos', 'Żuraw', 'Łan', 'Sokół', 'Dąb'])[g % 5 + 1] || ' nr ' || g,
       'K' || g, (ARRAY['Łódź', 'Poznań', 'Kraków', 'Gdańsk'])[g % 4 + 1], 'Polna ' || g,
       lpad((g * 7919 % 1000)::text, 3, '0') || '-' || lpad((g % 1000)::text, 3, '0') || '-' || lpad(g::text, 4, '0'),
       TIMESTAMP '2026-01-01' + g * INTERVAL '1 second'
FROM generate_series(1, 100000) g;
ANALYZE;
)";

// A list shown by hand: a plain table model over the rows of a dataset, the columns chosen by name.
class HandModel : public QAbstractTableModel {
public:
    void show(TDataSet* ds, const QStringList& columns) {
        beginResetModel();
        m_ds = ds;
        m_columns.clear();
        for (const QString& c : columns)
            if (TField* f = ds->findField(c))
                m_columns << f->index();
        endResetModel();
    }
    int rowCount(const QModelIndex& parent = {}) const override {
        return parent.isValid() || !m_ds ? 0 : m_ds->recordCount();
    }
    int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns.size(); }
    QVariant data(const QModelIndex& i, int role) const override {
        if (role != Qt::DisplayRole)
            return {};
        return m_ds->valueAt(i.row(), m_columns[i.column()]).toString();
    }

private:
    TDataSet* m_ds = nullptr;
    QList<int> m_columns;
};

// The client window written by hand in plain Qt widgets, showing the user what the program's window shows: the
// title, the list with the same five columns, the first page's fields of the client shown (edits, check boxes and
// drop-down lists, two to a row) and the detail lists on their own pages, over datasets of the same connection.
class HandWindow : public QWidget {
public:
    enum Kind { Edit, Check, Choice };
    struct Pole {
        const char* caption;
        const char* field;
        Kind kind;
    };
    static constexpr Pole kPola[] = {
        {"ID", "IDOdbiorcy", Edit},
        {"ID płatnika", "IDPlatnika", Edit},
        {"ID u klienta", "ID_UKlienta", Edit},
        {"Aktualny", "Aktualny", Check},
        {"Typ", "Typ_Klienta", Choice},
        {"Status", "StatusKlienta", Choice},
        {"Akronim", "Akronim", Edit},
        {"Firma", "Nazwa_Firmy", Edit},
        {"Ulica", "Ulica", Edit},
        {"Kod pocztowy", "Kod_Pocztowy", Edit},
        {"Miasto", "Miasto", Edit},
        {"Kraj", "IDKraju", Choice},
        {"Język", "IDJezyka", Choice},
        {"NIP", "NIP", Edit},
        {"REGON", "REGON", Edit},
        {"PESEL", "PESEL", Edit},
        {"Podmiot powiązany", "PodmPow", Check},
        {"Telefon", "Telefon", Edit},
        {"Fax", "Fax", Edit},
        {"Komórka", "TelKom", Edit},
        {"E-MAIL", "EMAIL", Edit},
        {"WWW", "WWW", Edit},
        {"ILN/GLN", "ILN", Edit},
        {"ILN - kod aktywności", "ILN_ActivityCode", Edit},
        {"Data oświadczenia", "Data_Oswiadczenia", Edit},
        {"Data wydania KSK", "DataWydaniaKSK", Edit},
    };

    HandWindow(DbConnection* conn, const TF_tbl_Klienci& w) : m_list(conn) {
        auto* v = new QVBoxLayout(this);
        m_title = new QLabel(this);
        QFont bold = m_title->font();
        bold.setBold(true);
        m_title->setFont(bold);
        v->addWidget(m_title);
        auto* grid = new QTableView(this);
        grid->setModel(&m_listModel);
        grid->setMinimumHeight(150);
        v->addWidget(grid, 1);
        auto* pages = new QTabWidget(this);
        auto* p1 = new QWidget(pages);
        auto* g = new QGridLayout(p1);
        for (int i = 0; i < int(std::size(kPola)); ++i) {
            const Pole& p = kPola[i];
            QWidget* e = p.kind == Edit    ? static_cast<QWidget*>(new QLineEdit(p1))
                         : p.kind == Check ? static_cast<QWidget*>(new QCheckBox(p1))
                                           : static_cast<QWidget*>(new QComboBox(p1));
            g->addWidget(new QLabel(QString::fromUtf8(p.caption), p1), i / 2, (i % 2) * 2);
            g->addWidget(e, i / 2, (i % 2) * 2 + 1);
            m_pola << e;
        }
        g->setRowStretch(int(std::size(kPola)) / 2 + 1, 1);
        pages->addTab(p1, QStringLiteral("&1. Kontrahent"));
        for (int k = 0; w.Detail(k); ++k) {
            m_details.push_back(std::make_unique<TDataSet>(conn));
            m_detailModels.push_back(std::make_unique<HandModel>());
            m_detailSql << w.Detail(k)->Def().sql();
            QStringList columns;
            for (const QString& c : w.Detail(k)->Def().kolumny)
                columns << c.section(QLatin1Char('='), 0, 0);
            m_detailColumns << columns;
            auto* view = new QTableView(pages);
            view->setModel(m_detailModels.back().get());
            pages->addTab(view, QString::fromUtf8(w.Detail(k)->Def().zakladka));
        }
        v->addWidget(pages, 2);
        auto* buttons = new QHBoxLayout;
        for (const char* b : {"|<", "<", ">", ">|", "+", "Popraw", "Usuń", "Zapisz", "Anuluj", "Zamknij"})
            buttons->addWidget(new QPushButton(QString::fromUtf8(b), this));
        v->addLayout(buttons);
        resize(w.size());
    }

    // Reads the list and the details of its first client and shows them; the list's rows by count.
    int react(const QString& sql, const QVariantList& params) {
        reopen(m_list, sql, params);
        m_list.fetchAll();
        m_listModel.show(&m_list, {QStringLiteral("IDOdbiorcy"), QStringLiteral("Akronim"),
                                   QStringLiteral("Nazwa_Firmy"), QStringLiteral("Miasto"), QStringLiteral("NIP")});
        const bool has = !m_list.isEmpty();
        auto value = [&](const char* field) {
            return has ? m_list.fieldByName(QString::fromLatin1(field)).value() : QVariant();
        };
        m_title->setText(has ? QStringLiteral("\"%1\"").arg(value("Nazwa_Firmy").toString()) : QString());
        for (int i = 0; i < m_pola.size(); ++i) {
            const QVariant x = value(kPola[i].field);
            if (auto* e = qobject_cast<QLineEdit*>(m_pola[i]))
                e->setText(x.toString());
            else if (auto* c = qobject_cast<QCheckBox*>(m_pola[i]))
                c->setChecked(x.toInt() != 0);
            else if (auto* l = qobject_cast<QComboBox*>(m_pola[i]))
                l->setCurrentIndex(l->findData(x));
        }
        const QVariant klient = has ? value("IDOdbiorcy") : QVariant(-1);
        for (size_t k = 0; k < m_details.size(); ++k) {
            reopen(*m_details[k], m_detailSql[int(k)], {klient});
            m_details[k]->fetchAll();
            m_detailModels[k]->show(m_details[k].get(), m_detailColumns[int(k)]);
        }
        return m_list.recordCount();
    }

private:
    static void reopen(TDataSet& ds, const QString& sql, const QVariantList& params) {
        ds.close();
        ds.setSQL(sql, params);
        ds.open();
    }

    TDataSet m_list;
    HandModel m_listModel;
    QLabel* m_title = nullptr;
    QList<QWidget*> m_pola;
    std::vector<std::unique_ptr<TDataSet>> m_details;
    std::vector<std::unique_ptr<HandModel>> m_detailModels;
    QStringList m_detailSql;
    QList<QStringList> m_detailColumns;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // bench_klienci [case, from 0, or -1 for all] [timed runs]
    const int onlyCase = argc > 1 ? std::atoi(argv[1]) : -1;
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_klienci"), "100,000 clients",
        [](DbConnection& c) { c.execScript(QString::fromUtf8(kFill)); },
        [onlyCase, runs](DbConnection& c) {
            int rc = 0;
            TMyDB module;
            module.AdoConn1().open(c.params());
            MyDB = &module;
            module.DeclareModuleDataSets();
            InstallMasterDataWindows();
            G().CurrentMag = 1;
            DbConnection& conn = module.AdoConn1();
            const TZorv_SearchInfoItem* def = FindSearchInfo(QString(), QStringLiteral("tblKlienci"));
            const ColumnTypes types = ReadColumnTypes(conn, def->Table);
            // Reads a statement by hand into a dataset of the same connection; milliseconds and rows.
            auto byHand = [&](const QString& sql, const QVariantList& params, int* rows) {
                QElapsedTimer t;
                t.start();
                TDataSet q(&conn);
                q.setSQL(sql, params);
                q.open();
                q.fetchAll();
                *rows = q.recordCount();
                return double(t.nsecsElapsed()) / 1e6;
            };
            const struct {
                const char* label;
                const char* field;
                const char* term;
                const char* hand;
            } cases[] = {
                {"open (latest client)", nullptr, nullptr,
                 "SELECT * FROM tblKlienci ORDER BY Aktualizacja DESC LIMIT 1"},
                {"name, selective", "Nazwa_Firmy", "Sokół nr 1234",
                 "SELECT * FROM tblKlienci WHERE Nazwa_Firmy ILIKE ? AND Aktualny = 1 ORDER BY Nazwa_Firmy"},
                {"name, broad", "Nazwa_Firmy", "Piekarnia",
                 "SELECT * FROM tblKlienci WHERE Nazwa_Firmy ILIKE ? AND Aktualny = 1 ORDER BY Nazwa_Firmy"},
                {"tax number", "NIP_BEZ", nullptr,
                 "SELECT * FROM tblKlienci WHERE NIP_BEZ ILIKE ? AND Aktualny = 1 ORDER BY Nazwa_Firmy"},
            };
            std::printf("%-24s %8s %12s %12s %7s %14s %14s %7s\n", "client list", "rows", "list ms", "by hand ms",
                        "ratio", "whole window ms", "same by hand", "ratio");
            TMainTabLoader loader = TMainTabLoader::ForTable(QStringLiteral("tblKlienci"));
            loader.setDataSet(module.DataSet(QStringLiteral("q_Klienci")));
            // A part of one client's tax number, as a user types it.
            const QString nipTerm = conn.scalar(QStringLiteral("SELECT right(NIP_BEZ, 7) FROM tblKlienci WHERE "
                                                               "IDOdbiorcy = 4321"))
                                        .toString();
            auto* w = new TF_tbl_Klienci;
            w->show();
            QApplication::processEvents();
            HandWindow hand(&conn, *w);
            for (int n = 0; n < int(std::size(cases)); ++n) {
                if (onlyCase >= 0 && n != onlyCase)
                    continue;
                const auto& cs = cases[n];
                const QString term = cs.term ? QString::fromUtf8(cs.term) : nipTerm;
                const QVariantList params =
                    cs.field ? QVariantList{QStringLiteral("%") + term + QStringLiteral("%")} : QVariantList{};
                std::vector<double> ours, hand1, whole, wholeHand;
                int rowsOurs = 0, rowsHand = 0, rowsHandWindow = 0;
                for (int i = 0; i < runs + 2; ++i) {
                    w->hide();
                    const auto scroll = loader.dataSet()->AfterScroll;
                    loader.dataSet()->AfterScroll = nullptr; // the list alone, without the window's follow-up
                    QElapsedTimer t;
                    t.start();
                    SearchStatement st;
                    if (cs.field) {
                        SearchRequest r;
                        r.def = def;
                        for (const QString& k : def->keyFields())
                            r.keys << qMakePair(
                                k, k.compare(QLatin1String(cs.field), Qt::CaseInsensitive) == 0 ? term : QString());
                        r.orderBy = QStringLiteral("Nazwa_Firmy ASC");
                        st = BuildSearchStatement(r, types, ColumnTypes());
                    }
                    loader.LoadMainTab(st.sql, false, st.params);
                    loader.dataSet()->fetchAll();
                    rowsOurs = loader.dataSet()->recordCount();
                    const double a = double(t.nsecsElapsed()) / 1e6;
                    loader.dataSet()->AfterScroll = scroll;
                    const double b = byHand(QString::fromLatin1(cs.hand), params, &rowsHand);

                    w->show();
                    // The window's first paint after being shown again is no part of its reaction to the list.
                    QApplication::processEvents();
                    t.restart();
                    w->LoadMainTab(st.sql, false, st.params);
                    w->KlienciDataSet()->fetchAll();
                    const double TMPload = double(t.nsecsElapsed()) / 1e6;
                    // The window's one repaint after its lists are read is part of what the user waits for.
                    QApplication::processEvents();
                    const double c2 = double(t.nsecsElapsed()) / 1e6;
                    if (getenv("TMPSPLIT")) fprintf(stderr, "window load %.2f paint %.2f\n", TMPload, c2 - TMPload);
                    w->hide();

                    hand.show();
                    QApplication::processEvents();
                    t.restart();
                    rowsHandWindow = hand.react(QString::fromLatin1(cs.hand), params);
                    const double TMPhload = double(t.nsecsElapsed()) / 1e6;
                    QApplication::processEvents();
                    const double d = double(t.nsecsElapsed()) / 1e6;
                    if (getenv("TMPSPLIT")) fprintf(stderr, "hand load %.2f paint %.2f\n", TMPhload, d - TMPhload);
                    hand.hide();
                    if (i >= 2) {
                        ours.push_back(a);
                        hand1.push_back(b);
                        whole.push_back(c2);
                        wholeHand.push_back(d);
                    }
                }
                const double ratio = median(ours) / std::max(median(hand1), 0.001);
                const double ratioWhole = median(whole) / std::max(median(wholeHand), 0.001);
                std::printf("%-24s %8d %12.2f %12.2f %7.2f %14.2f %14.2f %7.2f\n", cs.label, rowsOurs, median(ours),
                            median(hand1), ratio, median(whole), median(wholeHand), ratioWhole);
                std::fflush(stdout);
                if (rowsOurs != rowsHand || rowsOurs != rowsHandWindow) {
                    std::printf("  different row counts: %d and %d by hand\n", rowsHand, rowsHandWindow);
                    rc = 1;
                }
                if (ratio > 2.0 || ratioWhole > 2.0)
                    rc = 1;
            }
            delete w;
            MyDB = nullptr;
            return rc;
        });
}
