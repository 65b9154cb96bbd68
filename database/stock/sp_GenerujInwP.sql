CREATE OR REPLACE FUNCTION sp_GenerujInwP(p_ID integer, p_NrArkusza text, p_Lp integer, p_Uklad integer, p_WK text,
                                          p_Asortyment text)
RETURNS integer
LANGUAGE sql
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT sp_GenerujInw_Wykonaj(p_ID, p_NrArkusza, p_Lp, p_Uklad, p_WK, p_Asortyment, true);
$$;
