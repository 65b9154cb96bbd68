-- The contractors of a warehouse's last payment selection.
CREATE OR REPLACE FUNCTION tr_TransmisjaOdbFK_Wyc(p_NrMag smallint)
RETURNS SETOF tblTransmisjaFK_WycK
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM tblTransmisjaFK_WycK WHERE NrMag = trim(p_NrMag::text)::smallint ORDER BY Lp;
$$;
