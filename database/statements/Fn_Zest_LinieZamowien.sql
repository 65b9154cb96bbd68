-- The lines of customer orders still to be realised (waiting or in progress) with what is left of them, their
-- realisation date (the order's date and term) and the value of what is left, as the invoice issued from the order
-- will value it: the quantity at the net price after the line's discount (Fn_Zest_WartoscLinii), and that with the
-- VAT of its item's rate (Fn_PodatekStawki); with p_Jak 1 each line is followed by
-- the components of its item (card indexes p_SklOd/p_SklDo as ranges; p_Bez 1 leaves out components of no share of
-- the price), marked by RW and valued at their share. Warehouse, main card indexes (ranges), items and the item mask
-- filter the lines; the client filters of Fn_Zest_KlientWFiltrze the orders.
CREATE OR REPLACE FUNCTION Fn_Zest_LinieZamowien(p_NrMag integer, p_WKOd bigint[], p_WKDo bigint[],
    p_Indeksy text[], p_Grupy bigint, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[],
    p_NIP text, p_Status text, p_Segment text, p_Akwizytorzy text[], p_Trasa integer, p_Region text,
    p_SklOd bigint[], p_SklDo bigint[], p_Bez integer, p_Jak integer)
RETURNS TABLE (Nr integer, DataZam date, Status smallint, DataD date, IDOdbiorcy integer, IDPlatnika integer,
               NrMag smallint, WK smallint, RW varchar, Indeks citext, Il numeric, WartNetto numeric,
               WartBrutto numeric, Poziom integer, Linia citext, MWK smallint, MIndeks citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH l AS (
        SELECT z.Nr, z.Data::date AS dz, z.Status, (z.Data + make_interval(days => z.TerminRealizacji))::date AS dd,
               z.IDOdbiorcy, coalesce(k.IDPlatnika, z.IDOdbiorcy) AS plat, s.NrMag, s.WK, s.Indeks, s.UID,
               s.IloscZamawiana - coalesce(s.IloscZrealizowana, 0) AS il, s.CenaZbytuNetto, s.UpustProcent,
               coalesce(Fn_StawkaVAT(ko.VAT), 0) AS stawka
          FROM tblZamowienia z
          JOIN tblZamowieniaSzcz s ON s.MainUID = z.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
          LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
         WHERE z.Status IN (1, 2) AND NOT s.Zrealizowane
           AND s.IloscZamawiana - coalesce(s.IloscZrealizowana, 0) > 0
           AND (p_NrMag IS NULL OR z.Dok_NrMag = p_NrMag)
           AND (z.Dok_NrMag IS NULL OR z.Dok_NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_WKOd IS NULL OR cardinality(p_WKOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_WKOd, p_WKDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR s.WK >= r.lo) AND (r.hi IS NULL OR s.WK <= r.hi)))
           AND (p_Indeksy IS NULL OR cardinality(p_Indeksy) = 0 OR s.Indeks = ANY (p_Indeksy::citext[]))
           AND (p_Grupy IS NULL OR p_Grupy <= 0 OR (coalesce(ko.Grupy, 0) & p_Grupy) <> 0)
           AND Fn_Zest_KlientWFiltrze(z.IDOdbiorcy, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo, p_NIP, p_Status,
                                      p_Segment, p_Akwizytorzy, p_Trasa, p_Region)
    ),
    v AS (
        SELECT l.*, n.wn, n.wn + Fn_PodatekStawki(n.wn, l.stawka, false) AS wb
          FROM l CROSS JOIN LATERAL (SELECT Fn_Zest_WartoscLinii(l.il, l.CenaZbytuNetto, l.UpustProcent, 1) AS wn) n
    )
    SELECT v.Nr, v.dz, v.Status, v.dd, v.IDOdbiorcy, v.plat, v.NrMag, v.WK, ''::varchar, v.Indeks, v.il, v.wn,
           v.wb, 0, v.UID, v.WK, v.Indeks
      FROM v
    UNION ALL
    SELECT v.Nr, v.dz, v.Status, v.dd, v.IDOdbiorcy, v.plat, v.NrMag, c.WK, '  - '::varchar, c.Indeks,
           v.il * c.Ilosc, round(v.wn * c.Udzial / 100, 2), round(v.wb * c.Udzial / 100, 2), 1, v.UID, v.WK,
           v.Indeks
      FROM v
      CROSS JOIN LATERAL Fn_Zest_SkladoweIndeksu(v.WK, v.Indeks, p_SklOd, p_SklDo, p_Bez) c
     WHERE p_Jak = 1;
$$;
