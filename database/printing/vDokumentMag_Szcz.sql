-- Lines of stock documents as every stock-document printout reads them. Document prices: the net and gross prices
-- after the line's discount rounded to the grosz (Fn_CenaPoRabacie), the values as the sales document the stock
-- document is bound to states them: the net value of the quantity (Fn_Zest_WartoscLinii) and the gross value as the
-- net value with its tax (Fn_PodatekStawki), or, bound to a gross-priced document (a receipt), the gross value of the
-- quantity at the gross price and the net value with the tax taken out of it; WartoscTowaruBruttoOdch is the gross
-- value reckoned from the gross price (their difference is the printed deviation, none for a receipt's issue). Purchase (book) prices: the cost of the stock the line moved, from its delivery movements
-- (found by the line's key byte for byte, which their index serves: a case-insensitive look-up would read them all),
-- or the line's purchase price (else its price) when it moved none. The customer's own item code, name, unit and
-- quantity are those of the line's own code, the quantity in that code's unit as the line keeps it; a line without
-- one prints the client's newest current code for the item with our quantity turned into that code's unit (what
-- such a line keeps is our own quantity, never the code's). LP numbers the lines in the order they were written.
-- The header and the card are outer joins on their keys (every line has both) and the client's item code is one row
-- at most, as an aggregate: a reader that wants only some columns (the purchase values, say) then reads only the
-- lines and their delivery movements, without the joins it does not use.
DROP VIEW IF EXISTS vDokumentSprzedazy_Szcz, vDokumentZakupu_Szcz, vDokumentRW_MM_Szcz, vDokumentPW_PMM_Szcz,
    vRozchodWgObcych_Szcz, vDokumentSprzedazy_VAT, vDokumentZakupu_VAT, vDokumentMM_VAT, vDokumentPMM_VAT;
DROP VIEW IF EXISTS vDokumentMag_VAT;
DROP VIEW IF EXISTS vDokumentMag_Szcz;
CREATE VIEW vDokumentMag_Szcz AS
SELECT s.UID, s.UID_MainTab, s.WK, s.Indeks, ko.KWiU, ko.Nazwa, q.ilosc AS IloscBrutto, abs(s.IloscNetto) AS IloscNetto,
       ko.JM, c.netto AS Cena, c.netto AS CenaTowaruNetto, w.netto AS WartoscTowaruNetto, s.VAT,
       c.brutto AS CenaBrutto, c.brutto AS CenaTowaruBrutto, w.brutto AS WartoscTowaruBrutto,
       round(c.brutto * q.ilosc, 2) AS WartoscTowaruBruttoOdch,
       coalesce(s.UpustProcent, 0) AS UpustProcent, dt.Waluta,
       least(greatest(coalesce(jm.Precyzja, 0), 0), 3)::integer AS Precyzja,
       z.cena AS CenaZakupu, z.netto AS WartoscZakupuNetto,
       round(z.cena * (100 + Fn_StawkaVAT(s.VAT)) / 100, 2) AS CenaZakupuBrutto,
       z.netto + Fn_PodatekStawki(z.netto, Fn_StawkaVAT(s.VAT), false) AS WartoscZakupuBrutto,
       round(round(z.cena * (100 + Fn_StawkaVAT(s.VAT)) / 100, 2) * q.ilosc, 2) AS WartoscZakupuBruttoOdch,
       s.Kolor, s.TerminPrzydDoSpoz, s.NrZlecenia AS NrZLecenia, s.NrZezwSanepidu, ko.KodKreskowy, s.Regal,
       row_number() OVER (PARTITION BY s.UID_MainTab ORDER BY s.Aktualizacja, s.UID) AS LP, s.Aktualizacja,
       coalesce(nullif(s.IndeksKlienta, ''), oi.ObcyIndeks::varchar) AS ObcyIndeks,
       coalesce(oi.ObcyIndeksNazwa, ko.Nazwa) AS NazwaTowaruObca,
       coalesce(oi.ObcyIndeksJM, ko.JM) AS JednostkaObca,
       coalesce(CASE WHEN coalesce(s.IndeksKlienta, '') <> '' THEN abs(s.IloscKlienta) END,
                CASE WHEN oi.ObcyPrzelicznikJM > 0 AND oi.ObcyMianownikJM > 0
                     THEN round(q.ilosc * oi.ObcyMianownikJM / oi.ObcyPrzelicznikJM, 3) END,
                q.ilosc) AS IloscKlienta,
       least(greatest(coalesce(jm.Precyzja, 0), 0), 3)::integer AS PrecNasza,
       least(greatest(coalesce(jmo.Precyzja, CASE WHEN oi.ObcyPrzelicznikJM > 0 THEN 3 END, jm.Precyzja, 0), 0),
             3)::integer AS PrecObca,
       coalesce(kb.NrPartii, s.NrPartiiWpr) AS NrSerii
FROM tblDokTransSzcz s
LEFT JOIN tblDokTrans dt ON dt.UID = s.UID_MainTab
LEFT JOIN tblDokSprzedazy ds ON ds.UID = dt.UID_DokSprzedazy
LEFT JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
LEFT JOIN tslJednostkaMiary jm ON jm.JM = ko.JM
LEFT JOIN LATERAL (SELECT max(o.ObcyIndeks) AS ObcyIndeks, max(o.ObcyIndeksNazwa) AS ObcyIndeksNazwa,
                          max(o.ObcyIndeksJM) AS ObcyIndeksJM, max(o.ObcyPrzelicznikJM) AS ObcyPrzelicznikJM,
                          max(o.ObcyMianownikJM) AS ObcyMianownikJM
                   FROM (SELECT o.ObcyIndeks, o.ObcyIndeksNazwa, o.ObcyIndeksJM, o.ObcyPrzelicznikJM, o.ObcyMianownikJM
                           FROM tslObceIndeksy o
                          WHERE o.IDOdbiorcy = dt.IDOdbiorcy AND o.WK = s.WK AND o.NaszIndeks = s.Indeks
                            AND CASE WHEN coalesce(s.IndeksKlienta, '') = '' THEN o.Aktualny
                                     ELSE o.ObcyIndeks = s.IndeksKlienta::citext END
                          ORDER BY o.Aktualny DESC, o.ID DESC LIMIT 1) o) oi ON true
LEFT JOIN tslJednostkaMiary jmo ON jmo.JM = oi.ObcyIndeksJM
LEFT JOIN tblKartStanB kb ON kb.UID_MainTab = s.WybranaDostawaUID
CROSS JOIN LATERAL (SELECT abs(s.IloscBrutto) AS ilosc) q
CROSS JOIN LATERAL (SELECT Fn_CenaPoRabacie(s.Cena, s.UpustProcent) AS netto,
                           Fn_CenaPoRabacie(s.CenaBrutto, s.UpustProcent) AS brutto) c
CROSS JOIN LATERAL (SELECT coalesce(Fn_TypDokSprzBrutto(ds.Typ), false) AS zBrutto,
                           Fn_Zest_WartoscLinii(q.ilosc, CASE WHEN Fn_TypDokSprzBrutto(ds.Typ) THEN s.CenaBrutto
                                                              ELSE s.Cena END, s.UpustProcent, 1) AS wartosc) w0
CROSS JOIN LATERAL (SELECT w0.wartosc, Fn_PodatekStawki(w0.wartosc, Fn_StawkaVAT(s.VAT), w0.zBrutto) AS podatek) v
CROSS JOIN LATERAL (SELECT CASE WHEN w0.zBrutto THEN v.wartosc - v.podatek ELSE v.wartosc END AS netto,
                           CASE WHEN w0.zBrutto THEN v.wartosc ELSE v.wartosc + v.podatek END AS brutto) w
CROSS JOIN LATERAL (SELECT abs(sum(a.Ilosc * a.CenaZakupu)) AS koszt FROM tblDokTransSzczDostawy a
                    WHERE a.LiniaC = s.UID::text) a
CROSS JOIN LATERAL (SELECT CASE WHEN a.koszt IS NOT NULL AND q.ilosc <> 0 THEN round(a.koszt / q.ilosc, 4)
                                ELSE coalesce(s.CenaZakupu, s.Cena) END AS cena,
                           round(coalesce(a.koszt, coalesce(s.CenaZakupu, s.Cena) * q.ilosc), 2) AS netto) z;
