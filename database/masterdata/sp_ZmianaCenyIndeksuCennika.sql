-- The price change of one price row (see sp_ZmianaCenyIndeksowCennika).
CREATE OR REPLACE FUNCTION sp_ZmianaCenyIndeksuCennika(p_UID text, p_Procent numeric, p_ProcentWgTypu numeric,
                                                       p_TypCennika text)
RETURNS integer
LANGUAGE sql
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT sp_ZmianaCenyIndeksowCennika(ARRAY[p_UID], p_Procent, p_ProcentWgTypu, p_TypCennika);
$$;
