-- The item code exactly as the card file keeps it, for a code typed in any case: the engine's movement rows carry
-- that code byte for byte, and their indexes serve only such a comparison. NULL for an unknown item.
CREATE OR REPLACE FUNCTION Fn_KodKartoteki(p_WK integer, p_Indeks text)
RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT k.Indeks::text FROM tblKartOp k WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext;
$$;
