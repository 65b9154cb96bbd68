-- "Statystyka stanu dniami": for each day of a period the stock quantity and value at the end of the day (the
-- engine's allocation rows up to it, the same sums as Fn_StanMagazynuNaDzien) and the sales since the start of the
-- day's year (issue lines of sales documents at their prices), for a warehouse, card file, assortment, item and
-- group mask (each NULL or 0 for all).
CREATE OR REPLACE FUNCTION rp_StanMagDni(p_DataOd date, p_DataDo date, p_NrMag integer, p_WK integer, p_As integer,
                                         p_Indeks text, p_Grupy bigint)
RETURNS TABLE (Dzien date, Il numeric, Zakup numeric, Sprz numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH k AS (SELECT o.WK, o.Indeks::text AS kod FROM tblKartOp o
                WHERE (p_WK IS NULL OR p_WK = 0 OR o.WK = p_WK)
                  AND (p_As IS NULL OR o.Asortyment = p_As)
                  AND (coalesce(p_Indeks, '') = '' OR o.Indeks = p_Indeks::citext)
                  AND (p_Grupy IS NULL OR p_Grupy = 0 OR (coalesce(o.Grupy, 0) & p_Grupy) <> 0)),
         a AS (SELECT x.Data, x.Ilosc, x.Ilosc * x.CenaZakupu AS w
                 FROM tblDokTransSzczDostawy x JOIN k ON k.WK = x.WK AND k.kod = x.IndeksC
                WHERE x.Data <= p_DataDo AND (p_NrMag IS NULL OR p_NrMag < 0 OR x.Nr_Mag = p_NrMag)
                  AND (x.Nr_Mag IS NULL OR x.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))),
         s AS (SELECT h.Data_wystawienia::date AS Data,
                       l.WskaznikZmiany * round(round(l.IloscBrutto * Fn_CenaPoRabacie(l.Cena, l.UpustProcent), 2)
                                                * Fn_Zest_KursDokumentu(h.Waluta, h.Kurs), 2) AS v
                 FROM tblDokTrans h
                 JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok AND kd.FnDok = 2
                 JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
                 JOIN k ON k.WK = l.WK AND k.kod = l.Indeks::text
                WHERE h.Data_wystawienia::date BETWEEN date_trunc('year', p_DataOd)::date AND p_DataDo
                  AND (p_NrMag IS NULL OR p_NrMag < 0 OR h.Nr_Mag = p_NrMag)
                  AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))),
         d AS (SELECT g::date AS dz FROM generate_series(p_DataOd, p_DataDo, interval '1 day') g)
    SELECT d.dz,
           (SELECT coalesce(sum(a.Ilosc), 0) FROM a WHERE a.Data <= d.dz),
           (SELECT round(coalesce(sum(a.w), 0), 2) FROM a WHERE a.Data <= d.dz),
           (SELECT round(coalesce(sum(s.v), 0), 2) FROM s
             WHERE s.Data BETWEEN date_trunc('year', d.dz)::date AND d.dz)
      FROM d
     ORDER BY d.dz;
$$;
