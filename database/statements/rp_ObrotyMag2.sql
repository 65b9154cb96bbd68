-- "Stany i obroty magazynu (wersja 3)": per item and warehouse the stock at the start of the month of the day, the
-- receipts and issues of that month and since the start of its year, and the stock at the end of the day. Layout
-- code as in rp_StanWartI; Zerowe 1 keeps items with stock at the end.
CREATE OR REPLACE FUNCTION rp_ObrotyMag2(p_WData date, p_NrMag integer, p_WK integer, p_As integer, p_Co integer,
                                         p_Grupy bigint, p_Zerowe integer)
RETURNS TABLE (NazwaAS varchar, Indeks citext, WK smallint, Nr_Mag smallint, Nazwa varchar, Jm varchar,
               IloscPocz numeric, PrzMies numeric, PrzNar numeric, RozMies numeric, RozNar numeric,
               IloscKoniec numeric, Precyzja integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    SELECT CASE WHEN p_Co IN (1, 3) THEN ''::varchar ELSE o.NazwaAS END, o.Indeks, o.WK, o.Nr_Mag, o.Nazwa, o.Jm,
           o.IKo - o.IPM + o.IRM, o.IPM, o.IP, o.IRM, o.IR, o.IKo, o.Precyzja
      FROM Fn_Zest_ObrotyIndeksow(date_trunc('year', p_WData)::date, p_WData, p_NrMag, p_WK, p_As, p_Grupy) o
     WHERE coalesce(p_Zerowe, 1) <> 1 OR o.IKo <> 0
     ORDER BY 1, CASE WHEN p_Co IN (2, 3) THEN o.Nazwa ELSE '' END, o.Indeks, o.WK, o.Nr_Mag;
$$;
