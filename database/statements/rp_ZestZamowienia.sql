-- Customer orders whose realisation date (the order's date and term) falls in a period, line by line: ordered and
-- realised quantities and the item's stock now in the line's warehouse. Typed filters, NULL for none: the order's
-- warehouse, its state, the card index, the assortment, the client, the order number and the item groups. p_Jak 0
-- sums the lines item by item (no orders). DoStanu is the line's stock less what the item's lines up to it (in
-- realisation order) still want.
CREATE OR REPLACE FUNCTION rp_ZestZamowienia(p_NrMag integer, p_DataOd date, p_DataDo date, p_Jak integer,
    p_Status integer, p_WK integer, p_As integer, p_IDOdbiorcy integer, p_NrZamowienia integer, p_Grupy bigint)
RETURNS TABLE (Nr integer, Data date, Status varchar, Nazwa_Firmy varchar, IDOdbiorcy integer, NrMag smallint,
               WK smallint, Indeks citext, Nazwa varchar, Jm varchar, DataD date, IloscZ numeric, IloscR numeric,
               Stan numeric, DoStanu numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH l AS (
        SELECT z.Nr, z.Data::date AS dz,
               (CASE z.Status WHEN 0 THEN 'odrzucone' WHEN 1 THEN 'oczekujące' WHEN 2 THEN 'w trakcie realizacji'
                              WHEN 3 THEN 'zrealizowane' ELSE '' END)::varchar AS st,
               coalesce(k.Nazwa_Firmy, '')::varchar AS firma, z.IDOdbiorcy, s.NrMag, s.WK, s.Indeks,
               ko.Nazwa::varchar AS nazwa, ko.JM::varchar AS jm,
               (z.Data + make_interval(days => z.TerminRealizacji))::date AS dd, s.IloscZamawiana AS iz,
               coalesce(s.IloscZrealizowana, 0) AS ir, s.UID
          FROM tblZamowienia z
          JOIN tblZamowieniaSzcz s ON s.MainUID = z.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
          LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
         WHERE (z.Data + make_interval(days => z.TerminRealizacji))::date BETWEEN p_DataOd AND p_DataDo
           AND (p_NrMag IS NULL OR z.Dok_NrMag = p_NrMag)
           AND (z.Dok_NrMag IS NULL OR z.Dok_NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_Status IS NULL OR z.Status = p_Status)
           AND (p_WK IS NULL OR s.WK = p_WK)
           AND (p_As IS NULL OR ko.Asortyment = p_As)
           AND (p_IDOdbiorcy IS NULL OR z.IDOdbiorcy = p_IDOdbiorcy)
           AND (p_NrZamowienia IS NULL OR z.Nr = p_NrZamowienia)
           AND (p_Grupy IS NULL OR p_Grupy <= 0 OR (coalesce(ko.Grupy, 0) & p_Grupy) <> 0)
    ),
    s AS (
        SELECT l.*, coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b
                               WHERE b.Nr_Mag = l.NrMag AND b.WK = l.WK AND b.Indeks = l.Indeks), 0) AS stan
          FROM l
    ),
    r AS (
        SELECT s.Nr, s.dz, s.st, s.firma, s.IDOdbiorcy, s.NrMag, s.WK, s.Indeks, s.nazwa, s.jm, s.dd, s.iz, s.ir,
               s.stan, s.UID::text AS ord
          FROM s WHERE p_Jak IS DISTINCT FROM 0
        UNION ALL
        SELECT NULL, NULL, '', '', NULL, s.NrMag, s.WK, s.Indeks, s.nazwa, s.jm, min(s.dd), sum(s.iz), sum(s.ir),
               s.stan, ''
          FROM s WHERE p_Jak = 0
         GROUP BY s.NrMag, s.WK, s.Indeks, s.nazwa, s.jm, s.stan
    )
    SELECT r.Nr, r.dz, r.st, r.firma, r.IDOdbiorcy, r.NrMag, r.WK, r.Indeks, r.nazwa, r.jm, r.dd, r.iz, r.ir, r.stan,
           r.stan - sum(r.iz - r.ir) OVER (PARTITION BY r.NrMag, r.WK, r.Indeks ORDER BY r.dd, r.Nr, r.ord
                                           ROWS UNBOUNDED PRECEDING)
      FROM r
     ORDER BY r.Nr, r.NrMag, r.WK, r.Indeks, r.ord;
$$;
