-- The current sale price of an item for a production order: the price its warehouse would sell it at to the
-- order's client (sp_CenaSprzedazy, without a document).
CREATE OR REPLACE FUNCTION sp_CenaSprzedazyZlec(p_NrMag integer, p_WK integer, p_Indeks text, p_ZlecenieUID text)
RETURNS TABLE (CenaAktualna numeric(19, 4))
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT c.CenaAktualna FROM sp_CenaSprzedazy(p_NrMag, p_WK, p_Indeks, NULL) c LIMIT 1;
$$;
