-- The intra-Community lines of a warehouse's last document selection (the "W" records).
CREATE OR REPLACE FUNCTION tr_TransmisjaFk_WW(p_NrMag smallint)
RETURNS SETOF tblTransmisjaFK_W
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM tblTransmisjaFK_W WHERE NrMag = trim(p_NrMag::text)::smallint ORDER BY Lp;
$$;
