-- Counts a stock document into the order it realises: from then on what the document's lines hold for the order's
-- lines is part of their realised quantities (an issue of a customer order's lines, a receipt of an own order's),
-- reckoned from the documents by one rule (sp_ZamowieniePrzelicz) whenever the lines change.
-- Only a document that really realises the order is counted: an issue of a sale code for a customer order, a receipt
-- of a purchase code for an own order, written under the order's number in the order's own warehouse, not yet sent
-- to the accounting program, for a login that may write the order's lines and works in that warehouse. A document is
-- counted once: a second call for it is refused, so a retry or two users cannot count it twice.
-- The document is held (in share) before the order is locked, as a writer of its lines holds them before the order:
-- a line changed, added or deleted while the document is being counted, or the document deleted, is seen by
-- whichever of the two comes second. Runs as the engine's role, which alone writes realised quantities.
CREATE OR REPLACE FUNCTION sp_ZamowienieZrealizowane(p_ZamUID text, p_DokUID text)
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_zam record;
    v_dok record;
    v_wlasne boolean;
    v_kierunek text;
    v_fn integer;
    v_obca text;
BEGIN
    v_wlasne := NOT EXISTS (SELECT 1 FROM tblZamowienia z WHERE z.UID = p_ZamUID::citext);
    PERFORM sp_PrawoZapisu(CASE WHEN v_wlasne THEN 'tblZamowieniaWlasneSzcz' ELSE 'tblZamowieniaSzcz' END);
    IF v_wlasne THEN
        SELECT z.Nr, z.NrMagDostawy AS NrMag INTO v_zam FROM tblZamowieniaWlasne z WHERE z.UID = p_ZamUID::citext;
    ELSE
        SELECT z.Nr, z.Dok_NrMag AS NrMag INTO v_zam FROM tblZamowienia z WHERE z.UID = p_ZamUID::citext;
    END IF;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma takiego zamówienia.';
    END IF;
    PERFORM sp_MagazynUzytkownika(v_zam.NrMag);
    SELECT h.Nr_Mag, h.ZamNr, h.TransmisjaFK, Fn_KierunekDok(k.Rodzaj) AS Kierunek, k.FnDok INTO v_dok
      FROM tblDokTrans h LEFT JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE h.UID = p_DokUID::citext
       FOR SHARE OF h;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV031', MESSAGE = 'Dokument nie istnieje (mógł zostać usunięty).',
            DETAIL = format('Dokument %s.', p_DokUID);
    END IF;
    PERFORM sp_MagazynUzytkownika(v_dok.Nr_Mag);
    -- What the order needs: an issue of a sale for a customer's order, a receipt of a purchase for an own order.
    v_kierunek := CASE WHEN v_wlasne THEN 'P' ELSE 'R' END;
    v_fn := CASE WHEN v_wlasne THEN 1 ELSE 2 END;
    IF v_dok.Nr_Mag <> v_zam.NrMag OR v_dok.ZamNr IS DISTINCT FROM v_zam.Nr
       OR v_dok.Kierunek::text IS DISTINCT FROM v_kierunek OR v_dok.FnDok IS DISTINCT FROM v_fn THEN
        RAISE EXCEPTION USING ERRCODE = 'KV352',
            MESSAGE = CASE WHEN v_wlasne THEN 'Dokument nie jest przyjęciem z tego zamówienia.'
                           ELSE 'Dokument nie jest wydaniem z tego zamówienia.' END,
            DETAIL = format('Dokument %s.', p_DokUID);
    END IF;
    IF v_dok.TransmisjaFK IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV351',
            MESSAGE = 'Dokument został przesłany do programu finansowo-księgowego: nie można go policzyć w realizacji '
                      'zamówienia.',
            DETAIL = format('Dokument %s.', p_DokUID);
    END IF;
    -- Nor a document whose lines name lines of another order (written before lines were held to the order their
    -- document is counted into): counted here, they would name lines it does not realise.
    SELECT x.UID_Zrodla INTO v_obca
      FROM tblDokTransSzcz x
      LEFT JOIN tblZamowieniaSzcz s ON s.UID = x.UID_Zrodla
      LEFT JOIN tblZamowieniaWlasneSzcz w ON w.UID = x.UID_Zrodla
     WHERE x.UID_MainTab = p_DokUID::citext AND x.UID_Zrodla IS NOT NULL
       AND coalesce(s.MainUID, w.UIDMain) <> p_ZamUID::citext
     LIMIT 1;
    IF FOUND THEN
        PERFORM sp_PozycjaInnegoZamowieniaOdmowa(v_obca, p_DokUID);
    END IF;
    INSERT INTO tblZamowieniaDokumenty (UID_Dok, UID_Zam) VALUES (p_DokUID::citext, p_ZamUID::citext)
        ON CONFLICT (UID_Dok) DO NOTHING;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV352', MESSAGE = 'Dokument jest już policzony w realizacji zamówienia.',
            DETAIL = format('Dokument %s.', p_DokUID);
    END IF;
    -- The order before its lines are read: a line written meanwhile waits for it and then finds the document counted.
    -- An order moved to another warehouse (or renumbered, or deleted) since it was read no longer takes the document:
    -- the move was let through while nothing was counted into it.
    IF v_wlasne THEN
        PERFORM 1 FROM tblZamowieniaWlasne z
         WHERE z.UID = p_ZamUID::citext AND z.NrMagDostawy = v_dok.Nr_Mag AND z.Nr = v_dok.ZamNr FOR UPDATE;
    ELSE
        PERFORM 1 FROM tblZamowienia z
         WHERE z.UID = p_ZamUID::citext AND z.Dok_NrMag = v_dok.Nr_Mag AND z.Nr = v_dok.ZamNr FOR UPDATE;
    END IF;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV352',
            MESSAGE = CASE WHEN v_wlasne THEN 'Dokument nie jest przyjęciem z tego zamówienia.'
                           ELSE 'Dokument nie jest wydaniem z tego zamówienia.' END,
            DETAIL = format('Dokument %s.', p_DokUID);
    END IF;
    PERFORM sp_ZamowieniePrzelicz(ARRAY(
        SELECT DISTINCT x.UID_Zrodla FROM tblDokTransSzcz x
         WHERE x.UID_MainTab = p_DokUID::citext AND x.UID_Zrodla IS NOT NULL
           AND (EXISTS (SELECT 1 FROM tblZamowieniaSzcz s
                         WHERE s.UID = x.UID_Zrodla AND s.MainUID = p_ZamUID::citext)
                OR EXISTS (SELECT 1 FROM tblZamowieniaWlasneSzcz s
                            WHERE s.UID = x.UID_Zrodla AND s.UIDMain = p_ZamUID::citext))));
END;
$$;

ALTER FUNCTION sp_ZamowienieZrealizowane(text, text) OWNER TO kalvero_silnik;
-- The issue and receipt routines run with the login's rights and call it; it checks the login's rights itself.
GRANT EXECUTE ON FUNCTION sp_ZamowienieZrealizowane(text, text) TO kalvero_uzytkownicy;
