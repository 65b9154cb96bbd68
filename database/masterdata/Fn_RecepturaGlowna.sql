-- The recipe an item is made by when it is a component of another recipe: its first recipe not struck off (lowest
-- number, then the oldest); Null when it has none.
CREATE OR REPLACE FUNCTION Fn_RecepturaGlowna(p_WK integer, p_Indeks citext)
RETURNS citext
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT UID FROM tblReceptury
     WHERE WK = p_WK AND Indeks = p_Indeks AND DataSkreslenia IS NULL
     ORDER BY coalesce(Nr, 0), DataZalozenia NULLS LAST, UID LIMIT 1;
$$;
