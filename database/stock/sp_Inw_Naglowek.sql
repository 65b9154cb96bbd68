-- The header of a stocktaking locked for a change of its sheets or settlement; refused when there is none or when
-- it has been settled already (its documents exist), so nothing is changed behind a finished settlement.
CREATE OR REPLACE FUNCTION sp_Inw_Naglowek(p_ID integer, p_Zmiana text)
RETURNS tblInwWykaz
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    h tblInwWykaz;
BEGIN
    SELECT * INTO h FROM tblInwWykaz WHERE ID = p_ID FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV201', MESSAGE = format('Nie ma inwentaryzacji o identyfikatorze %s.', p_ID);
    END IF;
    IF h.DataDok IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV202',
            MESSAGE = format('Inwentaryzacja nr %s została rozliczona %s: %s nie jest już możliwe.', h.NrInw,
                             to_char(h.DataDok, 'DD-MM-YYYY'), p_Zmiana);
    END IF;
    RETURN h;
END;
$$;
