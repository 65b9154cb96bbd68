-- The lines of stock documents one statement deleted, asked as tr_WyslaneDoFK asks each changed line (kind 'D'),
-- once for the statement: refused when the document of one of them, still there, carries the transfer's mark. A line
-- deleted with its document finds none; the document itself was asked. Row by row, a large document's deletion asked
-- its header once a line. The line reported is the first written of the first document refused, the one a
-- line-by-line check would have stopped at. Inserted lines are asked with the other checks of their writer
-- (tblDokTransSzcz_ZapisujacyDodane).
CREATE OR REPLACE FUNCTION tr_WyslaneDoFK_Pozycje()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_uid text;
BEGIN
    IF NOT Fn_ZapisSprawdzany(TG_RELID) OR Fn_IsSysAdmin() THEN
        RETURN NULL;
    END IF;
    SELECT d.uid INTO v_uid
      FROM (SELECT o.dok, min(o.nr) AS nr, (array_agg(o.uid ORDER BY o.nr))[1] AS uid
              FROM (SELECT x.UID_MainTab AS dok, x.UID::text AS uid, row_number() OVER () AS nr FROM usuniete x) o
             GROUP BY o.dok) d
     WHERE EXISTS (SELECT 1 FROM public.tblDokTrans h WHERE h.UID = d.dok AND h.TransmisjaFK IS NOT NULL)
     ORDER BY d.nr
     LIMIT 1;
    IF v_uid IS NOT NULL THEN
        PERFORM sp_WyslanyOdmowa(TG_TABLE_NAME, v_uid);
    END IF;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER tr_WyslaneDoFK_Pozycje
    AFTER DELETE ON tblDokTransSzcz REFERENCING OLD TABLE AS usuniete
    FOR EACH STATEMENT WHEN (current_user <> 'kalvero_silnik') EXECUTE FUNCTION tr_WyslaneDoFK_Pozycje();
