-- The posting lines of a warehouse's last payment selection, as its protocol lists them.
CREATE OR REPLACE FUNCTION tr_TransmisjaAlgFK_Wyc_Prot(p_NrMag smallint)
RETURNS SETOF tblTransmisjaFK_WycD
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM tblTransmisjaFK_WycD WHERE NrMag = trim(p_NrMag::text)::smallint ORDER BY Lp;
$$;
