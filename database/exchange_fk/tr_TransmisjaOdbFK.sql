-- The contractors of a warehouse's last document selection (the "K" records).
CREATE OR REPLACE FUNCTION tr_TransmisjaOdbFK(p_NrMag smallint)
RETURNS SETOF tblTransmisjaFK_K
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM tblTransmisjaFK_K WHERE NrMag = trim(p_NrMag::text)::smallint ORDER BY Lp;
$$;
