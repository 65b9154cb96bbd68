-- The packagings of an item: their ID, name and the units one package holds.
CREATE OR REPLACE FUNCTION sp_ListaOpakowanIndeksu(p_WK integer, p_Indeks text)
RETURNS TABLE (ID integer, Nazwa varchar, Ilosc numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT o.ID, o.Nazwa, o.Ilosc FROM tblOpakDef o
     WHERE o.WK = p_WK AND o.Indeks = p_Indeks::citext
     ORDER BY o.Ilosc, o.ID;
$$;
