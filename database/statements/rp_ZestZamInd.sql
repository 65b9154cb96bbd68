-- The order lines of rp_ZestZamowienia item by item, in the order of their realisation dates.
CREATE OR REPLACE FUNCTION rp_ZestZamInd(p_NrMag integer, p_DataOd date, p_DataDo date, p_Status integer,
    p_WK integer, p_As integer, p_IDOdbiorcy integer, p_NrZamowienia integer, p_Grupy bigint)
RETURNS TABLE (Nr integer, Data date, Status varchar, Nazwa_Firmy varchar, IDOdbiorcy integer, NrMag smallint,
               WK smallint, Indeks citext, Nazwa varchar, Jm varchar, DataD date, IloscZ numeric, IloscR numeric,
               Stan numeric, DoStanu numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT z.* FROM rp_ZestZamowienia(p_NrMag, p_DataOd, p_DataDo, 1, p_Status, p_WK, p_As, p_IDOdbiorcy,
                                      p_NrZamowienia, p_Grupy) z
     ORDER BY z.NrMag, z.WK, z.Indeks, z.DataD, z.Nr;
$$;
