-- The standing items of clients with their cycle: per client each item, quantity, price, auxiliary number, the name
-- of its cycle and its validity. A cycle type below 0 lists every standing item; any other only the items of that
-- cycle.
CREATE OR REPLACE FUNCTION rp_WykazIndCykl(p_TypCykl integer)
RETURNS TABLE (IDODbiorcy integer, NazwaK varchar, WK smallint, Indeks citext, Nazwa varchar, Jm varchar,
               Ilosc numeric, Cena numeric, NumerPom varchar, NazwaCykl varchar, DataOd date, DataDo date)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT s.IDOdbiorcy, coalesce(k.Nazwa_Firmy, '')::varchar, s.WK, s.Indeks, coalesce(o.Nazwa, '')::varchar,
           coalesce(o.JM, '')::varchar, coalesce(s.Ilosc, 0), coalesce(s.Cena, 0), coalesce(s.NumerPom, '')::varchar,
           coalesce(c.sName, '')::varchar, s.DataOd::date, s.DataDo::date
      FROM tblKlienciStaleIndeksy s
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = s.IDOdbiorcy
      LEFT JOIN tblKartOp o ON o.WK = s.WK AND o.Indeks = s.Indeks
      LEFT JOIN fn_listaTypCykliczny(true) c ON c.ID = s.Cykliczny
     WHERE p_TypCykl IS NULL OR p_TypCykl < 0 OR s.Cykliczny = p_TypCykl
     ORDER BY s.IDOdbiorcy, s.WK, s.Indeks, s.UID;
$$;
