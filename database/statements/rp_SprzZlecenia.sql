-- The sales of one client in a warehouse and period grouped by the order each line was sold under (the line's
-- order, else its document's, read as the order's number is read: letter case, blanks and tabs at either end aside,
-- a tab inside as a blank; lines of no order form a group of their own): quantity and net value of each item,
-- the values shared out of the documents' totals so that they agree with the invoices to the grosz.
CREATE OR REPLACE FUNCTION rp_SprzZlecenia(p_NrMag integer, p_DataOd timestamp, p_DataDo timestamp,
    p_IDOdbiorcy integer)
RETURNS TABLE (Zlec varchar, Zlecenie varchar, WK integer, Indeks varchar, NazwaInd varchar, Jm varchar,
               Ilosc numeric, Wartosc numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH p AS (
        SELECT coalesce((SELECT z.NrZlecenia::text FROM tslNryZlecen z WHERE z.NrZlecenia = q.nr::citext), q.nr, '')
                   AS zl, x.WK, x.Indeks, x.NazwaInd, x.JM, x.Ilosc, x.WartNetto
          FROM Fn_Zest_PozycjeSprzedazy(0, p_DataOd, p_DataDo, 0, p_NrMag, NULL, ARRAY[p_IDOdbiorcy]::bigint[],
                                        ARRAY[p_IDOdbiorcy]::bigint[], NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                                        NULL, NULL, NULL, NULL, NULL, NULL, NULL) x
          JOIN tblDokTransSzcz s ON s.UID = x.LiniaUID
          JOIN tblDokTrans h ON h.UID = s.UID_MainTab
          CROSS JOIN LATERAL (SELECT coalesce(nullif(btrim(translate(s.NrZlecenia, E'\t', ' ')), ''),
                                              nullif(btrim(translate(h.NrZlecenia, E'\t', ' ')), '')) AS nr) q
    )
    SELECT p.zl::varchar,
           (CASE WHEN p.zl = '' THEN 'bez zlecenia'
                 ELSE p.zl || coalesce(' - ' || (SELECT z.Nazwa FROM tslNryZlecen z WHERE z.NrZlecenia = p.zl::citext),
                                       '') END)::varchar,
           p.WK::integer, p.Indeks::varchar, min(p.NazwaInd)::varchar, min(p.JM)::varchar, sum(p.Ilosc),
           sum(p.WartNetto)
      FROM p
     GROUP BY p.zl, p.WK, p.Indeks
     ORDER BY p.zl COLLATE "C", p.WK, p.Indeks::text COLLATE "C";
$$;
