-- The lines of a sales document: the lines of its stock documents. Prices before and after the discount, net and
-- gross; the leading price is the one of the document's kind (gross for the receipt kinds), the other is derived from
-- it at the line's rate. Values are signed by WskaznikZmiany (a correction's "było" lines count negative) and rounded
-- to the grosz per line: net-priced kinds from quantity × net price after discount, gross-priced kinds from quantity
-- × gross price after discount; a line's VAT is taken out of that value at its rate.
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
      CROSS JOIN LATERAL (SELECT coalesce(Fn_StawkaVAT(s.VAT), 0) AS st,
                                 (100 - coalesce(s.UpustProcent, 0)) / 100 AS f) r
      CROSS JOIN LATERAL (
          SELECT CASE WHEN Fn_TypDokSprzBrutto(d.Typ) THEN round(round(s.CenaBrutto * r.f, 2) / (1 + r.st / 100), 2)
                      ELSE round(s.Cena * r.f, 2) END AS rn,
                 CASE WHEN Fn_TypDokSprzBrutto(d.Typ) THEN round(s.CenaBrutto * r.f, 2)
                      ELSE round(round(s.Cena * r.f, 2) * (1 + r.st / 100), 2) END AS rb) c
      CROSS JOIN LATERAL (
          SELECT CASE WHEN Fn_TypDokSprzBrutto(d.Typ)
                      THEN round(s.WskaznikZmiany * round(s.IloscBrutto * c.rb, 2) / (1 + r.st / 100), 2)
                      ELSE s.WskaznikZmiany * round(s.IloscBrutto * c.rn, 2) END AS netto,
                 CASE WHEN Fn_TypDokSprzBrutto(d.Typ) THEN s.WskaznikZmiany * round(s.IloscBrutto * c.rb, 2)
                      ELSE s.WskaznikZmiany * round(s.IloscBrutto * c.rn, 2)
                           + round(s.WskaznikZmiany * round(s.IloscBrutto * c.rn, 2) * r.st / 100, 2) END AS brutto) w
     WHERE d.UID = p_UID::citext
     ORDER BY h.Data_wystawienia, h.UID, s.WK, s.Indeks, s.WskaznikZmiany, s.UID;
$$;
