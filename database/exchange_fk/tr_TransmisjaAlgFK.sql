-- The posting lines of a warehouse's last document selection, in order (the "D" records).
CREATE OR REPLACE FUNCTION tr_TransmisjaAlgFK(p_NrMag varchar)
RETURNS SETOF tblTransmisjaFK_D
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM tblTransmisjaFK_D WHERE NrMag = trim(p_NrMag::text)::smallint ORDER BY Lp;
$$;
