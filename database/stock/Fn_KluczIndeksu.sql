-- The key of the transaction lock that the engine holds while it books an item of a warehouse. Every booking takes
-- the keys of all the items it touches in ascending order, so bookings of the same items queue instead of
-- deadlocking. The high bits keep the keys apart from the engine's other locks (sp_ZajmijZamki). The engine reckons it
-- once per line written: a standard SQL body, bound to the built-in functions and operators when it is created, lets
-- every query fold it into its own plan (a routine with a search_path setting of its own is called instead, which
-- costs more than the reckoning).
CREATE OR REPLACE FUNCTION Fn_KluczIndeksu(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS bigint
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN (x'4B56'::bigint OPERATOR(pg_catalog.<<) 48)
       OPERATOR(pg_catalog.|) ((pg_catalog.hashtext(p_WK::text OPERATOR(pg_catalog.||) '/'
                                                   OPERATOR(pg_catalog.||) pg_catalog.lower(p_Indeks))::bigint
                                OPERATOR(pg_catalog.&) x'FFFFFFFF'::bigint) OPERATOR(pg_catalog.<<) 16)
       OPERATOR(pg_catalog.|) (p_NrMag::bigint OPERATOR(pg_catalog.&) x'FFFF'::bigint);
