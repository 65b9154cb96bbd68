// The client register over 100,000 clients: the client list opens on its most recently changed client, and a
// search by name and by tax number is built as the search window builds it (bound values) and read into the
// window's list through the window's loader. Each is compared with the same rows read by a statement written by
// hand into the same kind of dataset, on the same connection, data and warm cache in one run (goal: within 2
// times). The whole window's reaction, which is what the user waits for, is compared as well (goal: within 2
// times), like with like on both sides:
// - the window: after it has been shown and painted (its first paint after showing is no reaction to the list),
//   reading the list, the grids', editors' and navigators' refresh, the follow-up for the client shown (its four
//   detail lists, four more statements, and the title, links and labels) and the window's repaint after it (one
//   pass of the event loop);
// - by hand: a window of the same size written in plain Qt widgets showing the same things (the title, the list in
//   a table view with the same five columns and the first row selected, the first page's 26 fields of that client
//   as edits, check boxes and drop-down lists, the four detail lists on their pages, the buttons and the status
//   line), after it has been shown and painted: reading the list and the same four detail statements into
//   datasets of the same connection, putting the values into the widgets, and its repaint (one pass).
// Where the window's time went, by perf: each re-read list (the shared ReopenQuery) told its controls three times
// (activeChanged and dataSetChanged when they were enabled again, then the locate's scroll), and each told every
// grid, editor and navigator; the navigator painted its "OK" at once each time (a synchronous repaint of an
// unchanged text) and set its buttons and colours again; the detail grids hid their columns again; the fields were
// described anew on every open and every editor looked its field up by name on every refresh; and the event loop
// ran once per list. Now a list re-read with the same fields is told once (dataSetChanged, on the kept row), the
// description is kept per statement, an editor finds its field where it was, unchanged texts and button states are
// left alone, and no event pass runs inside the re-read. What is left is mostly the five statements' round trips,
// the grids' model resets and the editors showing the new row, which the hand side does as well.
// The hand-written searches compare the names and tax numbers as text (`Nazwa_Firmy::text ILIKE ?`), which the
// trigram indexes serve, as a person who knows the schema writes them; compared as case-insensitive text the
// column's own ILIKE reads every client (the selective search by name took 93-122 ms by hand so, figures below).
// The selective search by name is answered by the trigram index the same way on both sides (Bitmap Index Scan on
// tblKlienci_Nazwa_Firmy_trgm, the two rows sorted; EXPLAIN ANALYZE 4-14 ms warm, the same plan for the window's
// statement): no plain query reads fewer rows. The 21 ms against 5 ms once seen was not the plan; on 15 Dec 2026
// (load average 33-41 on 8 cores), two runs of that case: list 11.2 / 10.3 ms (1.08) and 8.0 / 11.0 ms (0.73),
// window 27.3 / 27.8 ms and 14.2 / 11.3 ms.
// Bench: bench_klienci [case, from 0, or -1 for all] [timed runs, 11 by default; two more untimed runs first].
// Figures, medians of 11 runs, ms, on a loaded machine (cores 2-7 shared with eight other builders, load average
// 5.7-11.8 by uptime), four runs:
//   open (latest client)  list 1.2-1.8 vs 0.7-1.1 (1.48-1.70);          window 6.3-7.6 vs 5.8-8.7 (0.73-1.16)
//   name, selective       list 5.7-6.4 vs 93-122 (0.05-0.06);           window 11.7-15.8 vs 101-130 (0.11-0.12)
//   name, broad (16,666)  list 466-580 vs 489-598 (0.82-1.00);          window 480-604 vs 557-669 (0.81-0.90)
//   tax number            list 1.6-3.7 vs 1.1-2.8 (1.09-1.77);          window 4.6-10.4 vs 4.5-8.6 (1.01-1.21)
// Before these changes, in the same kind of run against a hand side that painted nothing: open list 2.3 times,
// window 3.2; tax number list 1.7, window 2.5. With the one reopen notification, the kept description and no event
// pass, against this hand side: open window 2.05, tax number window 2.0; the navigator's repaint and the repeated
// activeChanged were the rest. Sub-millisecond lists swing with the machine's load; a single run's median can stray
// (once 5.4 times for the open list, 4.3 ms against 0.8 ms, with the other cases of the same run in line).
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
    // Columns as "field=title".
    void show(TDataSet* ds, const QStringList& columns) {
        beginResetModel();
        m_ds = ds;
        m_columns.clear();
        m_titles.clear();
        for (const QString& c : columns)
            if (TField* f = ds->findField(c.section(QLatin1Char('='), 0, 0))) {
                m_columns << f->index();
                m_titles << c.section(QLatin1Char('='), 1);
            }
        endResetModel();
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section < m_titles.size())
            return m_titles[section];
        return QAbstractTableModel::headerData(section, o, role);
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
    QStringList m_titles;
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
        m_grid = grid;
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        grid->setModel(&m_listModel);
        grid->verticalHeader()->hide();
        grid->horizontalHeader()->setStretchLastSection(true);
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
            m_detailColumns << w.Detail(k)->Def().kolumny;
            auto* view = new QTableView(pages);
            view->verticalHeader()->hide();
            view->setModel(m_detailModels.back().get());
            pages->addTab(view, QString::fromUtf8(w.Detail(k)->Def().zakladka));
        }
        v->addWidget(pages, 2);
        auto* buttons = new QHBoxLayout;
        for (const char* b : {"|<", "<", ">", ">|", "+", "Popraw", "Usuń", "Zapisz", "Anuluj", "Zamknij"})
            buttons->addWidget(new QPushButton(QString::fromUtf8(b), this));
        v->addLayout(buttons);
        auto* status = new QHBoxLayout;
        status->addWidget(new QLabel(QStringLiteral("OK"), this), 1);
        m_counter = new QLabel(this);
        status->addWidget(m_counter);
        v->addLayout(status);
        resize(w.size());
    }

    // Reads the list and the details of its first client and shows them; the list's rows by count.
    int react(const QString& sql, const QVariantList& params) {
        reopen(m_list, sql, params);
        m_list.fetchAll();
        m_listModel.show(&m_list, {QStringLiteral("IDOdbiorcy=ID"), QStringLiteral("Akronim=Akronim"),
                                   QStringLiteral("Nazwa_Firmy=Firma"), QStringLiteral("Miasto=Miasto"),
                                   QStringLiteral("NIP=NIP")});
        const bool has = !m_list.isEmpty();
        if (has)
            m_grid->selectRow(0);
        m_counter->setText(QStringLiteral("%1 / %2").arg(has ? 1 : 0).arg(m_list.recordCount()));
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
    QTableView* m_grid = nullptr;
    QLabel* m_title = nullptr;
    QLabel* m_counter = nullptr;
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
    const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 11;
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
                 "SELECT * FROM tblKlienci WHERE Nazwa_Firmy::text ILIKE ? AND Aktualny = 1 ORDER BY Nazwa_Firmy"},
                {"name, broad", "Nazwa_Firmy", "Piekarnia",
                 "SELECT * FROM tblKlienci WHERE Nazwa_Firmy::text ILIKE ? AND Aktualny = 1 ORDER BY Nazwa_Firmy"},
                {"tax number", "NIP_BEZ", nullptr,
                 "SELECT * FROM tblKlienci WHERE NIP_BEZ::text ILIKE ? AND Aktualny = 1 ORDER BY Nazwa_Firmy"},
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
                    // The window's one repaint after its lists are read is part of what the user waits for.
                    QApplication::processEvents();
                    const double c2 = double(t.nsecsElapsed()) / 1e6;
                    w->hide();

                    hand.show();
                    QApplication::processEvents();
                    t.restart();
                    rowsHandWindow = hand.react(QString::fromLatin1(cs.hand), params);
                    QApplication::processEvents();
                    const double d = double(t.nsecsElapsed()) / 1e6;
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
