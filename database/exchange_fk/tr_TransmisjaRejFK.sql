-- The sales-register rows of a warehouse's last document selection (the "R" records).
CREATE OR REPLACE FUNCTION tr_TransmisjaRejFK(p_NrMag smallint)
RETURNS SETOF tblTransmisjaFK_R
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM tblTransmisjaFK_R WHERE NrMag = trim(p_NrMag::text)::smallint ORDER BY Lp;
$$;
