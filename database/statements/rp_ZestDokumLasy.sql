-- The timber document lines of a period by document code, then by the inner group p_Uklad chooses (0 warehouse,
-- 1 forest district, 2 document, 3 item, 4 client or supplier): quantities in cubic metres (M3) and stacked cubic
-- metres (MP) and their values (Fn_Zest_LinieDrewna), with the code's issue direction and whether the document has
-- passed to the accounting program (every line approved).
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
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH l AS (SELECT * FROM Fn_Zest_LinieDrewna(p_DataOd, p_DataDo, p_NrMag, p_WK, p_Maska, p_KodOd, p_KodDo)),
    y AS (SELECT l.*, (CASE p_Uklad WHEN 1 THEN coalesce(l.idZSLPNadLesnictwo::text, '')
                         WHEN 2 THEN lpad(l.Nr_dokum::text, 10, '0') || '/' || l.huid
                         WHEN 3 THEN l.WK || '/' || l.Indeks::text
                         WHEN 4 THEN coalesce(l.IDOdbiorcy::text, '')
                         ELSE l.Nr_Mag::text END) AS sym FROM l)
    SELECT l.KodDok::integer, l.NazwaK::varchar, coalesce(l.KierunekRozchodu, '')::varchar,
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
