-- The preview of a warehouse number mask: the mask expanded by the same routine that numbers documents, for a
-- sample receipt (code 310, symbol "Pz", document 1, running number 0) dated today. Without a warehouse the
-- warehouse markers lose only their angle brackets.
CREATE OR REPLACE FUNCTION Fn_PodgladMaski(p_Maska varchar, p_NrMag integer, p_Data date DEFAULT NULL)
RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT Fn_RozwinMaske(CASE WHEN p_NrMag IS NULL
                               THEN replace(replace(COALESCE(p_Maska, ''), '<MAG2>', 'MAG2'), '<MAG4>', 'MAG4')
                               ELSE p_Maska END,
                          COALESCE(p_NrMag, 0), COALESCE(p_Data, current_date)::timestamp, 310, 'Pz', 1, 0);
$$;
