-- "Przenieś do archiwum zrealizowane": archives the own orders whose every line is received in full (nothing short,
-- nothing over); orders without lines stay. Returns the number of orders archived.
CREATE OR REPLACE FUNCTION sp_ArchiwizujZamowieniaWlasne()
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_ile integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblZamowieniaWlasne');
    UPDATE tblZamowieniaWlasne z SET Archiwum = true
     WHERE NOT z.Archiwum
       AND EXISTS (SELECT 1 FROM tblZamowieniaWlasneSzcz s WHERE s.UIDMain = z.UID)
       AND NOT EXISTS (SELECT 1 FROM tblZamowieniaWlasneSzcz s
                        WHERE s.UIDMain = z.UID AND s.IlZam IS DISTINCT FROM coalesce(s.IlZreal, 0));
    GET DIAGNOSTICS v_ile = ROW_COUNT;
    RETURN v_ile;
END;
$$;
