-- "Stany i obroty magazynu (wersja 2)": per warehouse and item the stock at the start of the year of the day, the
-- receipts and issues since then and the stock at the end of the day, in quantity and value. Zerowe 1 keeps items
-- with stock at the end; the code masks keep and leave out codes (LIKE patterns).
CREATE OR REPLACE FUNCTION rp_ObrotyMag1(p_WData date, p_NrMag integer, p_WK integer, p_As integer, p_Co integer,
    p_Grupy bigint, p_Zerowe integer, p_MaskaI text, p_MaskaB text)
RETURNS TABLE (Nr_Mag smallint, NazwaM varchar, WK smallint, Indeks citext, Nazwa varchar, Jm varchar,
               IBO numeric, WBO numeric, IP numeric, WP numeric, IR numeric, WR numeric, CK numeric, IKo numeric,
               WKo numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    SELECT o.Nr_Mag, m.Nazwa, o.WK, o.Indeks, o.Nazwa, o.Jm, o.IBO, o.WBO, o.IP, o.WP, o.IR, o.WR,
           CASE WHEN o.IKo <> 0 THEN round(o.WKo / o.IKo, 2) END, o.IKo, o.WKo
      FROM Fn_Zest_ObrotyIndeksow(date_trunc('year', p_WData)::date, p_WData, p_NrMag, p_WK, p_As, p_Grupy, p_MaskaI,
                                  p_MaskaB) o
      JOIN tslMagazyn m ON m.Nr_Mag = o.Nr_Mag
     WHERE coalesce(p_Zerowe, 1) <> 1 OR o.IKo <> 0
     ORDER BY o.Nr_Mag, CASE WHEN p_Co IN (2, 3) THEN o.Nazwa ELSE '' END, o.Indeks, o.WK;
$$;
