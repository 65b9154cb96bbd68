-- The key of the lock of one auto-numbered span's series (sp_ZajmijZamki): the catalogue, the span's position and the
-- code typed before it, as the numbering keeps it.
CREATE OR REPLACE FUNCTION Fn_KluczSeriiIndeksu(p_WK integer, p_Pozycja integer, p_Prefiks text)
RETURNS bigint
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (x'4B4A'::bigint << 48) | (hashtext(p_WK || '/' || p_Pozycja || '/' || p_Prefiks)::bigint & x'FFFFFFFF'::bigint);
$$;

-- The auto-numbered spans of the item-code format (tblFormatIndeksu) that code p_Indeks of catalogue p_WK fills with
-- digits: each span's position, its last number (all nines of its length), the code typed before it as the numbering
-- keeps it (upper case, padded to the position), the number the code holds there, and the key of that series' lock
-- (sp_ZajmijZamki), which the numbering takes alone and a typed code in share.
CREATE OR REPLACE FUNCTION Fn_ZakresyIndeksu(p_WK integer, p_Indeks text)
RETURNS TABLE (Pozycja smallint, Gora bigint, Prefiks text, Nr bigint, Klucz bigint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT f.ID, (10::numeric ^ f.AutoNumPrecyzja)::bigint - 1, s.prefiks,
           substr(p_Indeks, f.ID, f.AutoNumPrecyzja)::bigint, Fn_KluczSeriiIndeksu(p_WK, f.ID, s.prefiks)
      FROM public.tblFormatIndeksu f
     CROSS JOIN LATERAL (SELECT upper(rpad(left(coalesce(p_Indeks, ''), f.ID - 1), f.ID - 1, ' ')) AS prefiks) s
     WHERE f.AutoNumPrecyzja > 0 AND f.ID + f.AutoNumPrecyzja <= 19
       AND substr(p_Indeks, f.ID, f.AutoNumPrecyzja) ~ ('^[0-9]{' || f.AutoNumPrecyzja || '}$');
$$;
