-- Stock of every delivery at the end of a day, from the engine's allocation rows (the same rows and sums as
-- Fn_StanMagazynuNaDzien, split by delivery), with the item's card data the stock statements print. Warehouse NULL
-- or below 0: every warehouse; card file NULL or 0: every file; assortment NULL: every one; a group mask of 0 or
-- less: every item; the code mask is a LIKE pattern. Deliveries with nothing left are not listed. The deliveries
-- are grouped by their UIDs' bytes and found by them (index tblKartStanB_UIDC), the items likewise by their codes'
-- bytes: the engine writes a delivery's own UID and the catalogue's own spelling of a code into every allocation
-- row, and folding the letter case of every row and every probe would cost more than the sums themselves.
CREATE OR REPLACE FUNCTION Fn_Zest_StanDostaw(p_Data date, p_NrMag integer, p_WK integer, p_As integer,
                                              p_Grupy bigint, p_Maska text DEFAULT NULL)
RETURNS TABLE (Nr_Mag smallint, WK smallint, Indeks citext, UID_Dostawy citext, Ilosc numeric, Wartosc numeric,
               Nazwa varchar, Jm varchar, Precyzja integer, Asortyment integer, NazwaAS varchar, CenaZak numeric,
               NrPartii varchar, IDKrajuPochTowaru varchar, DataDostawy date, TerminWaznosci date, IloscKg numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- Planned for each call with its own values: a plan made once for every filter takes the deliveries for a row or
-- two and meets each of them with the item's unit and assortment branch by scanning those again.
SET plan_cache_mode = force_custom_plan
AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT a.Nr_Mag, a.WK, k.Indeks, d.UID_MainTab, a.il, a.w, k.Nazwa, k.JM, coalesce(j.Precyzja, 3)::integer,
           k.Asortyment, (coalesce(s.AsortNamePath, k.AsortNamePath) || coalesce(s.Nazwa, k.AsortymentNazwa))::varchar,
           CASE WHEN a.il <> 0 THEN round(a.w / a.il, 4) ELSE d.CenaZakupu END,
           d.NrPartii, d.IDKrajuPochTowaru, d.Data_wystawienia::date, d.DataWaznosci,
           CASE WHEN lower(k.JM) = 'kg' THEN a.il
                ELSE round(a.il * coalesce(k.JM_sp_przelicznik, 0) / nullif(k.JM_ilosc, 0), 3) END
      FROM (SELECT x.Nr_Mag, x.WK, x.IndeksC, x.UID_Dostawy::text COLLATE "C" AS uid, sum(x.Ilosc) AS il,
                   sum(x.Ilosc * x.CenaZakupu) AS w
              FROM tblDokTransSzczDostawy x
             WHERE x.Data <= p_Data
               AND (p_NrMag IS NULL OR p_NrMag < 0 OR x.Nr_Mag = p_NrMag)
               AND (x.Nr_Mag IS NULL OR x.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
               AND (p_WK IS NULL OR p_WK = 0 OR x.WK = p_WK)
             GROUP BY x.Nr_Mag, x.WK, x.IndeksC, x.UID_Dostawy::text COLLATE "C"
            HAVING sum(x.Ilosc) <> 0 OR sum(x.Ilosc * x.CenaZakupu) <> 0) a
      JOIN tblKartOp k ON k.WK = a.WK AND k.Indeks::text COLLATE "C" = a.IndeksC
      JOIN tblKartStanB d ON (d.UID_MainTab::text COLLATE "C") = a.uid
      LEFT JOIN tslJednostkaMiary j ON j.JM = k.JM
      LEFT JOIN tslAsortyment s ON s.Asortyment = k.Asortyment
     WHERE (p_As IS NULL OR k.Asortyment = p_As)
       AND (p_Grupy IS NULL OR p_Grupy = 0 OR (coalesce(k.Grupy, 0) & p_Grupy) <> 0)
       AND (p_Maska IS NULL OR p_Maska = '' OR k.Indeks LIKE p_Maska::citext);
END;
$$;
