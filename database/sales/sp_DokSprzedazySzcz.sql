-- The lines of a sales document: the lines of its stock documents. Prices before and after the discount, net and
-- gross; the leading price is the one of the document's kind (gross for the receipt kinds), the other is derived from
-- it at the line's rate. Values are signed by WskaznikZmiany (a correction's "było" lines count negative) and rounded
-- to the grosz per line (Fn_Zest_WartoscLinii): net-priced kinds from quantity × net price after discount,
-- gross-priced kinds from quantity × gross price after discount; a line's VAT is reckoned from that value at its rate
-- (Fn_PodatekStawki).
CREATE OR REPLACE FUNCTION sp_DokSprzedazySzcz(p_UID text)
RETURNS TABLE (UID citext, Nazwa varchar, Ilosc numeric, JM varchar, CenaNetto numeric, CenaBrutto numeric,
               UpustProcent numeric, CenaRN numeric, CenaRB numeric, VAT varchar, WK smallint, Indeks citext,
               IndeksWlasny citext, IndeksKlienta varchar, WskaznikZmiany smallint, WartoscNetto numeric,
               WartoscVAT numeric, WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT s.UID, ko.Nazwa::varchar, s.IloscBrutto, ko.JM::varchar, s.Cena, s.CenaBrutto,
           coalesce(s.UpustProcent, 0), c.rn, c.rb, s.VAT, s.WK, s.Indeks, s.Indeks, s.IndeksKlienta,
           s.WskaznikZmiany, w.netto, w.brutto - w.netto, w.brutto
      FROM tblDokSprzedazy d
      JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
      JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
      JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
      CROSS JOIN LATERAL (SELECT coalesce(Fn_StawkaVAT(s.VAT), 0) AS st, Fn_TypDokSprzBrutto(d.Typ) AS brutto) r
      -- The leading price after the discount, and the other one derived from it at the line's rate as the document
      -- derives its totals (the tax of one unit's price).
      CROSS JOIN LATERAL (SELECT Fn_CenaPoRabacie(CASE WHEN r.brutto THEN s.CenaBrutto ELSE s.Cena END,
                                                  s.UpustProcent) AS c) p
      CROSS JOIN LATERAL (
          SELECT CASE WHEN r.brutto THEN p.c - Fn_PodatekStawki(p.c, r.st, true) ELSE p.c END AS rn,
                 CASE WHEN r.brutto THEN p.c ELSE p.c + Fn_PodatekStawki(p.c, r.st, false) END AS rb) c
      -- The line's value at the leading price (Fn_Zest_WartoscLinii) and its tax (Fn_PodatekStawki).
      CROSS JOIN LATERAL (
          SELECT s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, CASE WHEN r.brutto THEN s.CenaBrutto
                                                                             ELSE s.Cena END, s.UpustProcent, 1)
                     AS wartosc) v
      CROSS JOIN LATERAL (SELECT Fn_PodatekStawki(v.wartosc, r.st, r.brutto) AS podatek) t
      CROSS JOIN LATERAL (
          SELECT CASE WHEN r.brutto THEN v.wartosc - t.podatek ELSE v.wartosc END AS netto,
                 CASE WHEN r.brutto THEN v.wartosc ELSE v.wartosc + t.podatek END AS brutto) w
     WHERE d.UID = p_UID::citext
     ORDER BY h.Data_wystawienia, h.UID, s.WK, s.Indeks, s.WskaznikZmiany, s.UID;
$$;
