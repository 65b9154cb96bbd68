-- "Statystyka stanu dniami": for each day of a period the stock quantity and value at the end of the day (the
-- engine's allocation rows up to it, the same sums as Fn_StanMagazynuNaDzien) and the sales since the start of the
-- day's year (issue lines of sales documents at their prices), for a warehouse, card file, assortment, item and
-- group mask (each NULL or 0 for all).
-- The days are running sums over the movements of each day, so the time grows with the days and the rows, never
-- with their product. A period longer than 200 years, which no firm's books span, is refused at once: a row a day
-- over centuries is no statement anyone prints.
CREATE OR REPLACE FUNCTION rp_StanMagDni(p_DataOd date, p_DataDo date, p_NrMag integer, p_WK integer, p_As integer,
                                         p_Indeks text, p_Grupy bigint)
RETURNS TABLE (Dzien date, Il numeric, Zakup numeric, Sprz numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
BEGIN
    PERFORM Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    IF p_DataDo > p_DataOd + interval '200 years' THEN
        RAISE EXCEPTION USING ERRCODE = '22008',
            MESSAGE = format('Statystyka stanu dniami obejmuje najwyżej 200 lat; wybrany okres: %s - %s.',
                             to_char(p_DataOd, 'DD-MM-YYYY'), to_char(p_DataDo, 'DD-MM-YYYY'));
    END IF;
    RETURN QUERY
    WITH k AS (SELECT o.WK, o.Indeks::text AS kod FROM tblKartOp o
                WHERE (p_WK IS NULL OR p_WK = 0 OR o.WK = p_WK)
                  AND (p_As IS NULL OR o.Asortyment = p_As)
                  AND (coalesce(p_Indeks, '') = '' OR o.Indeks = p_Indeks::citext)
                  AND (p_Grupy IS NULL OR p_Grupy = 0 OR (coalesce(o.Grupy, 0) & p_Grupy) <> 0)),
         -- Movements up to the period's end, those before it summed into its first day.
         a AS (SELECT greatest(x.Data, p_DataOd) AS Data, sum(x.Ilosc) AS il, sum(x.Ilosc * x.CenaZakupu) AS w
                 FROM tblDokTransSzczDostawy x JOIN k ON k.WK = x.WK AND k.kod = x.IndeksC
                WHERE x.Data <= p_DataDo AND (p_NrMag IS NULL OR p_NrMag < 0 OR x.Nr_Mag = p_NrMag)
                  AND (x.Nr_Mag IS NULL OR x.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
                GROUP BY 1),
         s AS (SELECT h.Data_wystawienia::date AS Data,
                      sum(l.WskaznikZmiany
                          * Fn_Zest_WartoscLinii(l.IloscBrutto, l.Cena, l.UpustProcent,
                                                 Fn_Zest_KursDokumentu(h.Waluta, h.Kurs, (SELECT Fn_WalutaKrajowa()))))
                          AS v
                 FROM tblDokTrans h
                 JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok AND kd.FnDok = 2
                 JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
                 JOIN k ON k.WK = l.WK AND k.kod = l.Indeks::text
                WHERE h.Data_wystawienia::date BETWEEN date_trunc('year', p_DataOd)::date AND p_DataDo
                  AND (p_NrMag IS NULL OR p_NrMag < 0 OR h.Nr_Mag = p_NrMag)
                  AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
                GROUP BY 1),
         -- From the first day of the period's first year, so each day's year of sales is complete.
         d AS (SELECT g::date AS dz FROM generate_series(date_trunc('year', p_DataOd), p_DataDo, interval '1 day') g),
         r AS (SELECT d.dz,
                      sum(coalesce(a.il, 0)) OVER (ORDER BY d.dz) AS il,
                      sum(coalesce(a.w, 0)) OVER (ORDER BY d.dz) AS w,
                      sum(coalesce(s.v, 0)) OVER (PARTITION BY date_trunc('year', d.dz) ORDER BY d.dz) AS v
                 FROM d LEFT JOIN a ON a.Data = d.dz LEFT JOIN s ON s.Data = d.dz)
    SELECT r.dz, r.il, round(r.w, 2), round(r.v, 2)
      FROM r
     WHERE r.dz >= p_DataOd
     ORDER BY r.dz;
END;
$$;
