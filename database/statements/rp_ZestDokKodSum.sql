-- The balance under "Zestawienie wartościowe dokumentami": the stock before the period, the receipts and the issues
-- of the period, from the engine's allocation rows at stock prices, so that the start plus receipts less issues is
-- the stock at the period's end.
CREATE OR REPLACE FUNCTION rp_ZestDokKodSum(p_DataOd date, p_DataDo date, p_NrMag integer, p_CenaZD integer,
                                            p_WK integer)
RETURNS TABLE (IloscPoczatek numeric, Poczatek numeric, IloscPrzychod numeric, Przychod numeric,
               IloscRozchod numeric, Rozchod numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT coalesce(sum(a.Ilosc) FILTER (WHERE a.Data < p_DataOd), 0),
           coalesce(sum(a.Ilosc * a.CenaZakupu) FILTER (WHERE a.Data < p_DataOd), 0),
           coalesce(sum(a.Ilosc) FILTER (WHERE a.Data >= p_DataOd AND NOT a.Rozchod), 0),
           coalesce(sum(a.Ilosc * a.CenaZakupu) FILTER (WHERE a.Data >= p_DataOd AND NOT a.Rozchod), 0),
           coalesce(-sum(a.Ilosc) FILTER (WHERE a.Data >= p_DataOd AND a.Rozchod), 0),
           coalesce(-sum(a.Ilosc * a.CenaZakupu) FILTER (WHERE a.Data >= p_DataOd AND a.Rozchod), 0)
      FROM tblDokTransSzczDostawy a
     WHERE a.Data <= p_DataDo
       AND (p_NrMag IS NULL OR p_NrMag < 0 OR a.Nr_Mag = p_NrMag)
       AND (a.Nr_Mag IS NULL OR a.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
       AND (p_WK IS NULL OR p_WK = 0 OR a.WK = p_WK);
$$;
