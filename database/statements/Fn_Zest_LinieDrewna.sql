-- The timber lines of stock documents in a period, as both timber statements read them: the quantity in cubic
-- metres (M3) or stacked cubic metres (MP) by the line's unit (the client's unit when the line has one, else the
-- item's), the value at the document's price (in the home currency, a document in another at its rate) and at stock
-- prices (what the stock engine booked). The filters are
-- typed: an item mask as a LIKE pattern, document codes as ranges of two arrays of ends (NULL: an open end).
CREATE OR REPLACE FUNCTION Fn_Zest_LinieDrewna(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer,
    p_WK integer, p_Maska text, p_KodOd bigint[], p_KodDo bigint[])
RETURNS TABLE (huid citext, Nr_Mag smallint, KodDok smallint, NazwaK varchar, KierunekRozchodu varchar,
               Nr_dokum integer, Data_wystawienia timestamp, Zamowienie varchar, IDOdbiorcy integer,
               Nr_Faktury varchar, idZSLPNadLesnictwo smallint, zatw boolean, luid citext, WK smallint,
               Indeks citext, Nazwa varchar, JM varchar, VAT varchar, jedn text, il numeric, wdok numeric,
               wzak numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT h.UID, h.Nr_Mag, h.KodDok, kd.Nazwa, kd.KierunekRozchodu, h.Nr_dokum, h.Data_wystawienia, h.Zamowienie,
           h.IDOdbiorcy, h.Nr_Faktury, h.idZSLPNadLesnictwo, s.Zatwierdzone, s.UID, s.WK, s.Indeks, ko.Nazwa, ko.JM,
           s.VAT, upper(btrim(coalesce(nullif(btrim(s.ZSLPJmKlienta), ''), ko.JM))),
           s.WskaznikZmiany * s.IloscBrutto,
           s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, s.Cena, s.UpustProcent,
                                                   Fn_Zest_KursDokumentu(h.Waluta, h.Kurs,
                                                                         (SELECT Fn_WalutaKrajowa()))),
           coalesce((SELECT round(sum(abs(m.Ilosc) * m.CenaZakupu), 2) FROM tblDokTransSzczDostawy m
                      WHERE m.LiniaC = s.UID::text), 0) * s.WskaznikZmiany
      FROM tblDokTrans h
      JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
      JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
      JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
     WHERE h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
       AND (p_NrMag IS NULL OR h.Nr_Mag = p_NrMag)
       AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
       AND (p_WK IS NULL OR s.WK = p_WK)
       AND (coalesce(p_Maska, '') = '' OR s.Indeks::text LIKE p_Maska)
       AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
               SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi)));
$$;
