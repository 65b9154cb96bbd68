-- The remaining debt of a sales document: its amount due (gross value plus the interest it carries) less what the
-- saved payment lines have paid. No row when there is no such document. A correction's value is negative, so is what
-- is left to refund.
CREATE OR REPLACE FUNCTION sp_Wplaty_Zostalo(p_UID varchar)
RETURNS TABLE (Zostalo numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_DoZaplatyDokSprz(d.UID) - Fn_Wplaty_Zaplacono(p_UID)
      FROM tblDokSprzedazy d WHERE d.UID = p_UID::citext;
$$;
