-- The posting lines of a warehouse's last payment selection.
CREATE OR REPLACE FUNCTION tr_TransmisjaAlgFK_Wyc(p_NrMag varchar)
RETURNS SETOF tblTransmisjaFK_WycD
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM tblTransmisjaFK_WycD WHERE NrMag = trim(p_NrMag::text)::smallint ORDER BY Lp;
$$;
