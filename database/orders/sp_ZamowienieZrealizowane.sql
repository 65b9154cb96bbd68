-- Counts a stock document into the order it realises: each line of the document that names an order line
-- (UID_Zrodla) adds its quantity to that line's realised quantity (an issue to a customer order's line, a receipt
-- to an own order's line). A document is counted once: a second call for it is refused, so a retry or two users
-- cannot count it twice. Runs as the engine's role, which alone writes realised quantities, for a login that may
-- write the order's lines and the document's warehouse.
CREATE OR REPLACE FUNCTION sp_ZamowienieZrealizowane(p_ZamUID text, p_DokUID text)
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_mag integer;
    v_wlasne boolean := NOT EXISTS (SELECT 1 FROM tblZamowienia z WHERE z.UID = p_ZamUID::citext);
BEGIN
    PERFORM sp_PrawoZapisu(CASE WHEN v_wlasne THEN 'tblZamowieniaWlasneSzcz' ELSE 'tblZamowieniaSzcz' END);
    SELECT h.Nr_Mag INTO v_mag FROM tblDokTrans h WHERE h.UID = p_DokUID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV031', MESSAGE = 'Dokument nie istnieje (mógł zostać usunięty).',
            DETAIL = format('Dokument %s.', p_DokUID);
    END IF;
    PERFORM sp_MagazynUzytkownika(v_mag);
    INSERT INTO tblZamowieniaDokumenty (UID_Dok, UID_Zam) VALUES (p_DokUID::citext, p_ZamUID::citext)
        ON CONFLICT (UID_Dok) DO NOTHING;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV352', MESSAGE = 'Dokument jest już policzony w realizacji zamówienia.',
            DETAIL = format('Dokument %s.', p_DokUID);
    END IF;
    IF NOT v_wlasne THEN
        UPDATE tblZamowieniaSzcz s SET IloscZrealizowana = coalesce(s.IloscZrealizowana, 0) + l.Ilosc
          FROM (SELECT x.UID_Zrodla, sum(x.IloscBrutto) AS Ilosc FROM tblDokTransSzcz x
                 WHERE x.UID_MainTab = p_DokUID::citext GROUP BY x.UID_Zrodla) l
         WHERE s.MainUID = p_ZamUID::citext AND s.UID = l.UID_Zrodla;
    ELSE
        UPDATE tblZamowieniaWlasneSzcz s SET IlZreal = coalesce(s.IlZreal, 0) + l.Ilosc
          FROM (SELECT x.UID_Zrodla, sum(x.IloscBrutto) AS Ilosc FROM tblDokTransSzcz x
                 WHERE x.UID_MainTab = p_DokUID::citext GROUP BY x.UID_Zrodla) l
         WHERE s.UIDMain = p_ZamUID::citext AND s.UID = l.UID_Zrodla;
    END IF;
END;
$$;

ALTER FUNCTION sp_ZamowienieZrealizowane(text, text) OWNER TO kalvero_silnik;
-- The issue and receipt routines run with the login's rights and call it; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION sp_ZamowienieZrealizowane(text, text) TO kalvero_uzytkownicy;
