-- The raw materials of every item of a production order (sp_ListaPozycjiDlaReceptury for the whole order).
CREATE OR REPLACE FUNCTION sp_ListaPozycjiDlaReceptury_CaleZlec(p_ZlecUID text)
RETURNS TABLE (Nazwa varchar, Indeks varchar, Ilosc numeric(15, 3), Rozchod numeric(15, 3), WK smallint,
               IDODbiorcy integer, NrZlecenia varchar, IDODbWew integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM sp_ListaPozycjiDlaReceptury(p_ZlecUID, NULL, NULL);
$$;
