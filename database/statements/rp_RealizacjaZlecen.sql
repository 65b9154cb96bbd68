-- The realisation of a warehouse's production orders on a day, client by client: the client's insured amount, its
-- receivables and the overdue part (this program's own, or with p_JK above 0 the accounting program's last imported
-- ones), each order's value, what its invoices (issues bound to a sales document under the order) came to by then,
-- what is left and its share of the order's value. A document's order number (its line's, else its header's) is
-- read as the order's number is read.
CREATE OR REPLACE FUNCTION rp_RealizacjaZlecen(p_NrMag integer, p_Data date, p_JK integer, p_IDOdbiorcy integer)
RETURNS TABLE (IDOdbiorcy integer, NazwaOdb varchar, Adres varchar, NrZlecenia varchar, Obiekt varchar,
               Nazwa varchar, Ubezp numeric, Naleznosci numeric, NaleznosciP numeric, Zlecenia numeric,
               Faktury numeric, Zostalo numeric, ProcZost numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_Data);
    WITH z AS (
        SELECT z.*,
               coalesce((SELECT sum(round(coalesce(s.Cena, 0) * coalesce(s.Ilosc, 0), 2)) FROM tslNryZlecenSzcz s
                          WHERE s.UID_MainTab = z.UID), 0) AS wart,
               coalesce((SELECT sum(Fn_Zest_WartoscLinii(d.WskaznikZmiany * d.IloscBrutto, d.Cena, d.UpustProcent,
                                                         Fn_Zest_KursDokumentu(h.Waluta, h.Kurs,
                                                                               (SELECT Fn_WalutaKrajowa()))))
                           FROM tblDokTransSzcz d JOIN tblDokTrans h ON h.UID = d.UID_MainTab
                          WHERE h.UID_DokSprzedazy IS NOT NULL AND h.Data_wystawienia < p_Data + 1
                            AND lower(btrim(translate(coalesce(nullif(d.NrZlecenia, ''), h.NrZlecenia), E'\t', ' ')))
                                = lower(z.NrZlecenia::text)), 0) AS fakt
          FROM tslNryZlecen z
         WHERE (z.NrMag = p_NrMag
           AND (z.NrMag IS NULL OR z.NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika()))))
           AND NOT coalesce(z.Arch, false) AND z.DataRozpoczecia < p_Data + 1
           AND (p_IDOdbiorcy IS NULL OR z.IDOdbiorcy = p_IDOdbiorcy)
    ),
    n AS (
        SELECT c.id, coalesce(sum(x.doz), 0) AS nal, coalesce(sum(x.doz) FILTER (WHERE x.termin < p_Data), 0) AS przet
          FROM (SELECT DISTINCT z.IDOdbiorcy AS id FROM z) c
          LEFT JOIN LATERAL (
              SELECT f.PozDoZaplaty AS doz, f.TerminZaplaty::date AS termin
                FROM Fn_Zest_Naleznosci(p_Data, NULL, c.id, NULL) f WHERE coalesce(p_JK, 0) <= 0
              UNION ALL
              SELECT f.PozDoZaplaty, f.TerminZaplaty::date
                FROM Fn_Zest_NaleznosciFK(p_Data) f WHERE coalesce(p_JK, 0) > 0 AND f.Odb = c.id) x ON true
         GROUP BY c.id
    )
    SELECT z.IDOdbiorcy, coalesce(k.Nazwa_Firmy, '')::varchar,
           concat_ws(', ', nullif(trim(coalesce(k.Kod_Pocztowy, '') || ' ' || coalesce(k.Miasto, '')), ''),
                     nullif(k.Ulica, ''))::varchar,
           z.NrZlecenia::varchar, coalesce(rtrim(z.Obiekt), '')::varchar, z.Nazwa::varchar,
           coalesce(k.UbezpKontr, 0), n.nal, n.przet, z.wart, z.fakt, z.wart - z.fakt,
           CASE WHEN z.wart = 0 THEN 0 ELSE Fn_ZaokrParzyste((z.wart - z.fakt) * 100 / z.wart, 2) END
      FROM z
      JOIN n ON n.id = z.IDOdbiorcy
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
     ORDER BY z.IDOdbiorcy, z.NrZlecenia;
$$;
