-- The key of the transaction lock that the engine holds while it books an item of a warehouse. Every booking takes
-- the keys of all the items it touches in ascending order, so bookings of the same items queue instead of
-- deadlocking. The high bits keep the keys apart from the program's other advisory locks. Written in PL/pgSQL: a SQL
-- function with a fixed search_path is planned anew on every call, and the engine calls this once per line.
CREATE OR REPLACE FUNCTION Fn_KluczIndeksu(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS bigint
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RETURN (x'4B56'::bigint << 48)
           | ((hashtext(p_WK::text || '/' || lower(p_Indeks))::bigint & x'FFFFFFFF'::bigint) << 16)
           | (p_NrMag::bigint & x'FFFF'::bigint);
END;
$$;
