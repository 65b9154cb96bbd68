-- The checks of the writer of the lines a statement inserted, once for the statement and with one look at their
-- documents: the login writes only in its own warehouses (sp_MagazynUzytkownika, as tr_MagazynUzytkownika_Pozycje
-- asks of deleted lines), and adds nothing to a document sent to the accounting program (kind 'D' of
-- tr_WyslaneDoFK: refused when the document of one of the lines carries the transfer's mark, unless a server
-- administrator writes; the line reported is the first written of the first document refused, the one a
-- line-by-line check would have stopped at). Only the writers checked (Fn_ZapisSprawdzany) are asked; the window
-- writes a statement per line, and two triggers cost each of them twice the look.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_ZapisujacyDodane()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
-- Each document of the statement's lines probed by its key, however many documents there are or the statistics
-- say there are: joined plainly, the planner may walk every document and look it up among the lines.
SET enable_seqscan = off
AS $$
DECLARE
    v_mag integer[];
    v_uid text;
BEGIN
    IF NOT Fn_ZapisSprawdzany(TG_RELID) THEN
        RETURN NULL;
    END IF;
    SELECT array_agg(DISTINCT h.Nr_Mag) FILTER (WHERE h.Nr_Mag IS NOT NULL),
           (array_agg(y.uid ORDER BY y.nr) FILTER (WHERE h.wyslany))[1]
      INTO v_mag, v_uid
      FROM (SELECT o.dok, min(o.nr) AS nr, (array_agg(o.uid ORDER BY o.nr))[1] AS uid
              FROM (SELECT x.UID_MainTab AS dok, x.UID::text AS uid, row_number() OVER () AS nr FROM nowe x) o
             GROUP BY o.dok) y
      LEFT JOIN LATERAL (SELECT h.Nr_Mag::integer AS Nr_Mag, h.TransmisjaFK IS NOT NULL AS wyslany
                           FROM public.tblDokTrans h WHERE h.UID = y.dok OFFSET 0) h ON true;
    PERFORM sp_MagazynUzytkownika(VARIADIC coalesce(v_mag, '{}'));
    IF v_uid IS NOT NULL AND NOT Fn_IsSysAdmin() THEN
        PERFORM sp_WyslanyOdmowa(TG_TABLE_NAME, v_uid);
    END IF;
    RETURN NULL;
END;
$$;

-- The checks that were triggers of their own.
DROP TRIGGER IF EXISTS tr_MagazynUzytkownika_PozycjeNowe ON tblDokTransSzcz;
DROP TRIGGER IF EXISTS tr_WyslaneDoFK_PozycjeNowe ON tblDokTransSzcz;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_ZapisujacyDodane
    AFTER INSERT ON tblDokTransSzcz REFERENCING NEW TABLE AS nowe
    FOR EACH STATEMENT WHEN (current_user <> 'kalvero_silnik') EXECUTE FUNCTION tblDokTransSzcz_ZapisujacyDodane();
