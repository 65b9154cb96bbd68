-- Counts a stock document into the order it realises: each line of the document that names a line of that order
-- (UID_Zrodla) adds its quantity to that line's realised quantity (an issue to a customer order's line, a receipt
-- to an own order's line). From then on the document's lines keep the count as they change (tr_ZamowienieDokumentu):
-- a line deleted, cut or changed gives the order back what it no longer issues or receives.
-- Only a document that really realises the order is counted: an issue of a sale code for a customer order, a receipt
-- of a purchase code for an own order, written under the order's number in the order's own warehouse, not yet sent
-- to the accounting program, for a login that may write the order's lines and works in that warehouse. A document is
-- counted once: a second call for it is refused, so a retry or two users cannot count it twice. Runs as the engine's
-- role, which alone writes realised quantities.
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
    -- The order, locked as the issue and receipt routines lock it, so its count changes one writer at a time.
    IF v_wlasne THEN
        PERFORM 1 FROM tblZamowieniaWlasne z WHERE z.UID = p_ZamUID::citext FOR UPDATE;
    ELSE
        PERFORM 1 FROM tblZamowienia z WHERE z.UID = p_ZamUID::citext FOR UPDATE;
    END IF;
    SELECT h.Nr_Mag, h.ZamNr, h.TransmisjaFK, Fn_KierunekDok(k.Rodzaj) AS Kierunek, k.FnDok INTO v_dok
      FROM tblDokTrans h LEFT JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE h.UID = p_DokUID::citext;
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
