-- The timber document lines of a period by document code, then by the inner group p_Uklad chooses (0 warehouse,
-- 1 forest district, 2 document, 3 item, 4 client or supplier): quantities in cubic metres (M3) and stacked cubic
-- metres (MP) by the line's unit (the client's unit when the line has one, else the item's), the value at the
-- document's price and at stock prices, with the code's issue direction and whether the document has passed to the
-- accounting program (every line approved). The filters are typed: an item mask as a LIKE pattern, document codes as ranges.
CREATE OR REPLACE FUNCTION rp_ZestDokumLasy(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_WK integer,
    p_Maska text, p_KodOd bigint[], p_KodDo bigint[], p_Uklad integer)
RETURNS TABLE (KodDok integer, NazwaK varchar, KierunekRozchodu varchar, Symbol varchar, NazwaS varchar,
               Zamowienie varchar, Nr_dokum integer, Data_wystawienia timestamp, WK integer, Indeks varchar,
               Nazwa varchar, Jm varchar, CenaW numeric, IloscM3 numeric, IloscMP numeric, WartoscDok numeric,
               WartoscZak numeric, IDOdbiorcy integer, Faktura varchar, VAT varchar, Nr_Mag integer,
               idZSLPNadLesnictwo integer, Zatwierdzone integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH l AS (
        SELECT h.UID AS huid, h.Nr_Mag, h.KodDok, kd.Nazwa AS nazwak, kd.KierunekRozchodu, h.Nr_dokum,
               h.Data_wystawienia, h.Zamowienie, h.IDOdbiorcy, h.Nr_Faktury, h.idZSLPNadLesnictwo,
               s.Zatwierdzone AS zatw, s.UID AS luid, s.WK, s.Indeks, ko.Nazwa, ko.JM, s.VAT,
               upper(btrim(coalesce(nullif(btrim(s.ZSLPJmKlienta), ''), ko.JM))) AS jedn,
               s.WskaznikZmiany * s.IloscBrutto AS il,
               s.WskaznikZmiany * round(s.IloscBrutto * s.Cena, 2) AS wdok,
               coalesce((SELECT round(sum(abs(m.Ilosc) * m.CenaZakupu), 2) FROM tblDokTransSzczDostawy m
                          WHERE m.UID_Linii = s.UID), 0) * s.WskaznikZmiany AS wzak
          FROM tblDokTrans h
          JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
         WHERE h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
           AND (p_NrMag IS NULL OR h.Nr_Mag = p_NrMag)
           AND (p_WK IS NULL OR s.WK = p_WK)
           AND (coalesce(p_Maska, '') = '' OR s.Indeks::text LIKE p_Maska)
           AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi)))
    ),
    y AS (SELECT l.*, (CASE p_Uklad WHEN 1 THEN coalesce(l.idZSLPNadLesnictwo::text, '')
                         WHEN 2 THEN lpad(l.Nr_dokum::text, 10, '0') || '/' || l.huid
                         WHEN 3 THEN l.WK || '/' || l.Indeks::text
                         WHEN 4 THEN coalesce(l.IDOdbiorcy::text, '')
                         ELSE l.Nr_Mag::text END) AS sym FROM l)
    SELECT l.KodDok::integer, l.nazwak::varchar, coalesce(l.KierunekRozchodu, '')::varchar,
           l.sym::varchar,
           (CASE p_Uklad WHEN 1 THEN 'Nadleśnictwo ' || coalesce(l.idZSLPNadLesnictwo::text, '-')
                         WHEN 2 THEN 'Razem dokument ' || l.KodDok || '/' || l.Nr_dokum || ' z dnia '
                                     || to_char(l.Data_wystawienia, 'DD-MM-YYYY')
                         WHEN 3 THEN 'Razem ' || l.Indeks::text || ' ' || l.Nazwa
                         WHEN 4 THEN 'Razem odb/dost: ' || coalesce(l.IDOdbiorcy::text, '') || ' '
                                     || coalesce((SELECT k.Nazwa_Firmy::text FROM tblKlienci k
                                                   WHERE k.IDOdbiorcy = l.IDOdbiorcy), '')
                         ELSE 'Razem magazyn: ' || l.Nr_Mag || ' '
                              || coalesce((SELECT m.Nazwa::text FROM tslMagazyn m WHERE m.Nr_Mag = l.Nr_Mag), '')
                    END)::varchar,
           coalesce(l.Zamowienie, '')::varchar, l.Nr_dokum, l.Data_wystawienia, l.WK::integer, l.Indeks::varchar,
           l.Nazwa::varchar, l.JM::varchar,
           CASE WHEN l.il = 0 THEN 0 ELSE round(abs(l.wzak) / abs(l.il), 2) END,
           CASE WHEN l.jedn = 'M3' THEN l.il ELSE 0 END, CASE WHEN l.jedn = 'MP' THEN l.il ELSE 0 END,
           l.wdok, l.wzak, l.IDOdbiorcy, coalesce(l.Nr_Faktury, '')::varchar, l.VAT::varchar, l.Nr_Mag::integer,
           l.idZSLPNadLesnictwo::integer, CASE WHEN bool_and(l.zatw) OVER (PARTITION BY l.huid) THEN 1 ELSE 0 END
      FROM y l
     ORDER BY l.KodDok, l.sym COLLATE "C", l.Data_wystawienia, l.Nr_dokum, l.luid::text COLLATE "C";
$$;
