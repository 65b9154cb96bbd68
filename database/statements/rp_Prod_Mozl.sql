-- What the open production orders can still be made of: per order line the quantity the stock of its recipe's
-- components (in the order's warehouse, every warehouse when it names none) allows on the day, the quantity ordered
-- and the quantity sold under the order by then. The recipe is the line's own, else the item's first one not struck
-- off by the day; an item without one (or without components) can make nothing. p_Jak 0 sums the lines item by item
-- over the orders (no order groups; the order number is then no filter). A number, typed or on a document, is read
-- as the order's number is read (letter case, blanks and tabs at either end aside, a tab inside as a blank).
CREATE OR REPLACE FUNCTION rp_Prod_Mozl(p_WData date, p_WK integer, p_Indeks text, p_IDOdbiorcy integer,
    p_NrZlecenia text, p_Jak integer)
RETURNS TABLE (NrZlecenia varchar, Nazwa varchar, NazwaFirmy varchar, IDOdbiorcy integer, WK smallint,
               Indeks citext, NazwaInd varchar, JM varchar, Mozliwe numeric, Ilosc numeric, Sprzedaz numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    WITH l AS (
        SELECT z.NrZlecenia::varchar AS nr, z.Nazwa::varchar AS nazwa, coalesce(k.Nazwa_Firmy, '')::varchar AS firma,
               z.IDOdbiorcy, z.NrMag, s.WK, s.Indeks, coalesce(s.Ilosc, 0) AS il,
               coalesce(s.UID_Receptura, (
                   SELECT r.UID FROM tblReceptury r
                    WHERE r.WK = s.WK AND r.Indeks = s.Indeks
                      AND (r.DataSkreslenia IS NULL OR r.DataSkreslenia::date > p_WData)
                    ORDER BY r.Nr NULLS LAST, r.UID LIMIT 1)) AS rec,
               (SELECT coalesce(sum(d.WskaznikZmiany * d.IloscBrutto), 0)
                  FROM tblDokTransSzcz d
                  JOIN tblDokTrans h ON h.UID = d.UID_MainTab
                  JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
                 WHERE d.WK = s.WK AND d.Indeks = s.Indeks AND kd.Rodzaj <> 1 AND h.UID_DokSprzedazy IS NOT NULL
                   AND h.Data_wystawienia < p_WData + 1
                   AND lower(btrim(translate(coalesce(nullif(d.NrZlecenia, ''), h.NrZlecenia), E'\t', ' ')))
                       = lower(z.NrZlecenia::text)) AS sp
          FROM tslNryZlecen z
          JOIN tslNryZlecenSzcz s ON s.UID_MainTab = z.UID
          LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
         WHERE NOT coalesce(z.Arch, false)
           AND (p_WK IS NULL OR s.WK = p_WK)
           AND (coalesce(p_Indeks, '') = '' OR s.Indeks = p_Indeks::citext)
           AND (p_IDOdbiorcy IS NULL OR z.IDOdbiorcy = p_IDOdbiorcy)
           AND (coalesce(p_Jak, 1) = 0 OR coalesce(p_NrZlecenia, '') = ''
                OR z.NrZlecenia = btrim(translate(p_NrZlecenia, E'\t', ' '))::citext)
    ),
    -- Per line, the fewest products any component's stock allows (quantities to three places, never below 0).
    m AS (
        SELECT l.*, (
            SELECT CASE WHEN count(*) = 0 THEN 0
                        ELSE greatest(min(trunc(coalesce(st.il, 0) / c.need, 3)), 0) END
              FROM (SELECT rs.WK, rs.Indeks,
                           Fn_PotrzebaReceptury(1, Fn_WagaJednostki(l.WK, l.Indeks), r.TypJM, r.NaIlosc, rs.Ilosc,
                                                rs.Wydajnosc, l.WK, l.Indeks) AS need
                      FROM tblReceptury r JOIN tblRecepturySzcz rs ON rs.UID_MainTab = r.UID
                     WHERE r.UID = l.rec AND rs.Typ = 0 AND rs.Ilosc > 0) c
              LEFT JOIN LATERAL (SELECT sum(f.Ilosc) AS il
                                   FROM Fn_StanMagazynuNaDzien(coalesce(l.NrMag::integer, -1), p_WData, c.WK,
                                                               c.Indeks) f) st ON true) AS moz
          FROM l
    )
    SELECT CASE WHEN p_Jak = 0 THEN ''::varchar ELSE m.nr END, CASE WHEN p_Jak = 0 THEN ''::varchar ELSE m.nazwa END,
           CASE WHEN p_Jak = 0 THEN ''::varchar ELSE m.firma END, CASE WHEN p_Jak = 0 THEN NULL ELSE m.IDOdbiorcy END,
           m.WK, m.Indeks, coalesce(o.Nazwa, '')::varchar, coalesce(o.JM, '')::varchar,
           max(m.moz), sum(m.il), sum(m.sp)
      FROM m LEFT JOIN tblKartOp o ON o.WK = m.WK AND o.Indeks = m.Indeks
     GROUP BY 1, 2, 3, 4, m.WK, m.Indeks, o.Nazwa, o.JM
     ORDER BY 1, m.WK, m.Indeks;
$$;
