-- The purchase-register rows of a warehouse's last document selection (the "Z" records).
CREATE OR REPLACE FUNCTION tr_TransmisjaRejZakFK(p_NrMag smallint)
RETURNS SETOF tblTransmisjaFK_Z
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM tblTransmisjaFK_Z WHERE NrMag = trim(p_NrMag::text)::smallint ORDER BY Lp;
$$;
