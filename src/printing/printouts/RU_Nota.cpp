/*
 * Prints a correcting note twice, the second copy under a cut line. The form's constructor reads
 * the note number from the report parameters, loads the note and the issuing firm, and then builds
 * the layout; the order matters, because the labels take their text when they are created. A small
 * table of copy numbers drives the printing, so the bands repeat once per copy while the note's
 * data is already fixed in them. Without a connection or a matching row the form is still built,
 * with those values blank.
 */
#include "RU_Nota.h"

#include "U_DisplayMask.h"
#include "U_MyReport.h"
#include "U_ReportRows.h"
#include "U_SysExceptions.h"
#include "U_WydrukiDb.h"

namespace kalvero {

using namespace report;

namespace {

class TR_Nota : public TGraphicReportForm {
public:
    explicit TR_Nota(TMyReport& report) {
        bool ok = false;
        m_id = report.Params.GetValue(QStringLiteral("IDNoty")).toString().trimmed().toInt(&ok);
        // An empty or non-numeric parameter fails the conversion. The message does not end the
        // constructor: the number becomes -1 and the query below still runs with it.
        if (!ok) {
            if (report.Hooks.message)
                report.Hooks.message(1, ParamsErrorText, QStringLiteral("0"));
            m_id = -1;
        }
        if (report.Conn) {
            // The two flags are set separately, so if the second query throws, a note already
            // loaded still prints and only the firm's fields stay blank.
            try {
                const DbRows note = CorrectingNote(*report.Conn, m_id);
                if (!note.isEmpty())
                    m_note = note.first();
                m_found = !note.isEmpty();
                const DbRows firm = OwnFirm(*report.Conn);
                if (!firm.isEmpty())
                    m_firm = firm.first();
                m_hasFirm = !firm.isEmpty();
            } catch (const EDatabaseError& e) {
                ReportDbError(report, QStringLiteral("TR_Nota.FormCreate"), e);
            }
        }
        layout();
    }
    std::vector<TReportLayout*> Layouts() override { return {&m_layout}; }

private:
    // Returns an empty string when no note was loaded, which lets layout() join columns without
    // testing m_found each time. Dates are read as values rather than text, so they carry their
    // own test there.
    QString note(const char* column) const { return m_found ? m_note.str(QLatin1String(column)).trimmed() : QString(); }
    QString firm(const char* column) const {
        return m_hasFirm ? m_firm.str(QLatin1String(column)).trimmed() : QString();
    }

    // A party's block: its name in bold, street, postcode and town, tax number.
    void party(TReportBand& b, double x, double y, double w, const QString& caption, const QString& name,
               const QString& street, const QString& town, const QString& nip) {
        b.add(Label(caption).at(x, y, w, 12).font(Bold, 8));
        // The box spans w - 10 and the texts start 4 inside it with width w - 18, leaving 4 free
        // on both sides. It ends at y + 69 and the last text at y + 66, so one more line needs a
        // taller box.
        b.add(Box().at(x, y + 13, w - 10, 56).pen(0.5));
        b.add(Label(name).at(x + 4, y + 15, w - 18, 12).font(Bold, 9));
        b.add(Label(street).at(x + 4, y + 28, w - 18, 12));
        b.add(Label(town).at(x + 4, y + 41, w - 18, 12));
        b.add(Label(QStringLiteral("NIP: ") + nip).at(x + 4, y + 54, w - 18, 12));
    }

    void layout() {
        const double w = Mm(190);
        m_layout.page(QPageSize::A4).margins(Mm(10), Mm(10), Mm(10), Mm(10)).titled(QStringLiteral("Nota"));
        m_layout.printIfEmpty(true);
        // Each row makes one copy. The column name must match the one read by the cut line's
        // handler below, and the values are the numbers that handler compares.
        TReportTable copies({QStringLiteral("Egzemplarz")});
        copies.addRow({1});
        copies.addRow({2});
        TDataLevel& copy = m_layout.Master(QStringLiteral("Egzemplarze"), copies);

        TReportBand& head = copy.Detail(QStringLiteral("QRBNota"));
        head.height(196).font(Regular, 8);
        // Between the two copies: where the page is cut.
        head.add(
            Label(QString(150, QLatin1Char('.')) + QStringLiteral(" linia cięcia ") + QString(150, QLatin1Char('.')))
                .named(QStringLiteral("QRLCiecie"))
                .at(0, 0, w, 10)
                .center()
                .font(Regular, 6));
        // Runs for each copy before its band prints: copy 1 hides the cut line, copy 2 shows it.
        // The control is found by name, so renaming the label means changing this lookup too.
        head.beforePrint([](TBandEvent& e) {
            e.band.control(QStringLiteral("QRLCiecie")).visible = e.ctx.field(QStringLiteral("Egzemplarz")).toInt() > 1;
        });
        head.add(Label(QStringLiteral("NOTA KORYGUJĄCA")).at(0, 18, w / 2, 18).font(Bold, 14));
        const QString number = QStringLiteral("Nr %1").arg(note("NrKolejny"));
        head.add(Label(number).named(QStringLiteral("QRLNumer")).at(0, 37, w / 2, 14).font(Bold, 11));
        head.add(Label(firm("Miasto") + QStringLiteral(", ") +
                       DateText(m_found ? m_note.value(QStringLiteral("DataWystawienia")) : QVariant()))
                     .at(w / 2, 22, w / 2, 13)
                     .right()
                     .font(Regular, 9));
        party(head, 0, 58, w / 2, QStringLiteral("WYSTAWCA NOTY"), firm("Nazwa_Firmy"), firm("Ulica"),
              firm("Kod_Pocztowy") + QLatin1Char(' ') + firm("Miasto"), firm("NIP"));
        // Starting at w / 2 + 10 with width w / 2 - 10, the second box ends at w - 10 and stands
        // 20 away from the first.
        party(head, w / 2 + 10, 58, w / 2 - 10, QStringLiteral("ODBIORCA NOTY"), note("NazwaFirmyON"), note("UlicaON"),
              note("KodON") + QLatin1Char(' ') + note("MiastoON"), note("NipON"));
        head.add(Label(QStringLiteral("Nota dotyczy:")).at(0, 138, 96, 12).font(Bold, 8));
        head.add(Label(note("Typ") + QStringLiteral(" numer ") + note("Prefix") + note("NrDokumentu") + note("Suffix") +
                       QStringLiteral(" z dnia ") +
                       DateText(m_found ? m_note.value(QStringLiteral("DataWystawieniaFa")) : QVariant()))
                     .at(100, 138, w - 100, 12)
                     .font(Bold, 9));
        head.add(Label(QStringLiteral("wystawionej dla:")).at(0, 153, 96, 12));
        head.add(Label(note("NazwaFirmyFA")).at(100, 153, w - 100, 12).font(Bold, 8));
        head.add(Label(note("UlicaFA") + QStringLiteral(", ") + note("KodFA") + QLatin1Char(' ') + note("MiastoFA") +
                       QStringLiteral(", NIP: ") + note("NipFA"))
                     .at(100, 166, w - 100, 12));
        head.add(HLine().at(0, 186, w, 0.5).pen(0.5));

        // The rest of the copy is a chain of child bands, each hung on the one before, so the
        // texts and signatures follow their own heading. The two stretching memos sit in separate
        // bands so that one growing does not run over the other.
        TReportBand& before = head.child(QStringLiteral("QRBTrescPrzed"));
        before.height(30).font(Regular, 9);
        before.add(Label(QStringLiteral("Treść korygowana:")).at(0, 2, w, 12).font(Bold | Underline, 8));
        before.add(Memo(note("TrescPrzed")).at(10, 15, w - 10, 12).stretch());
        TReportBand& after = before.child(QStringLiteral("QRBTrescPo"));
        after.height(30).font(Regular, 9);
        after.add(Label(QStringLiteral("Treść prawidłowa:")).at(0, 2, w, 12).font(Bold | Underline, 8));
        after.add(Memo(note("TrescPo")).at(10, 15, w - 10, 12).font(Bold).stretch());
        TReportBand& signs = after.child(QStringLiteral("QRBPodpisy"));
        signs.height(78).font(Regular, 7);
        const double half = w / 2;
        // Both rules are centred over their captions: the left one runs from 20 to half - 40 above
        // a caption of width half - 20, the right one from half + 20 to w - 20.
        signs.add(HLine().at(20, 36, half - 60, 0.5).pen(0.5));
        signs.add(Label(QStringLiteral("Podpis wystawcy noty korygującej")).at(0, 38, half - 20, 11).center());
        signs.add(HLine().at(half + 20, 36, half - 40, 0.5).pen(0.5));
        signs.add(Label(QStringLiteral("podpis osoby uprawnionej do wystawienia faktury / faktury korygującej"))
                      .at(half, 38, half, 11)
                      .center());
        signs.add(Label(QStringLiteral("POTWIERDZONY EGZEMPLARZ ODESŁAĆ")).at(0, 56, w, 14).center().font(Bold, 9));
    }

    int m_id = -1;
    bool m_found = false, m_hasFirm = false;
    DbRow m_note, m_firm;
    TReportLayout m_layout;
};

} // namespace

void RegisterNotePrintouts() {
    RegisterReportForm(QStringLiteral("TR_Nota"), [](TMyReport& r) { return std::make_unique<TR_Nota>(r); });
}

} // namespace kalvero
