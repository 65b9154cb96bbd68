-- Whether a client holds a permit valid on a day for an item: a permit for the item's assortment node or for a
-- node above it, issued on or before that day and expiring on or after it (a permit without dates is open on
-- that side). 1 valid, 0 not.
CREATE OR REPLACE FUNCTION Fn_ZezwolenieWazne(p_IDOdbiorcy integer, p_WK integer, p_Indeks varchar, p_Data timestamp)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT CASE WHEN EXISTS (
        SELECT 1
        FROM tblKartOp k
        JOIN tslAsortyment a ON a.Asortyment = k.Asortyment
        JOIN tslZezwoleniaKlienta z ON z.IDOdbiorcy = p_IDOdbiorcy
             AND (z.Asortyment = a.Asortyment
                  OR position(upper(lpad(to_hex(z.Asortyment), 8, '0')) || E'\\' IN a.AsortRecPath) > 0)
        WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext
          AND (z.DataWydania IS NULL OR z.DataWydania::date <= p_Data::date)
          AND (z.DataWaznosci IS NULL OR z.DataWaznosci::date >= p_Data::date)) THEN 1 ELSE 0 END;
$$;
