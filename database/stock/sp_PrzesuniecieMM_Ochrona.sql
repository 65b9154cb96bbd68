-- Guards the two halves of a transfer against a line change of document p_Dok: the lines of a transfer receipt
-- (p_Zrodlo set) are written only by the engine while it makes them follow their issue; the stock lines of a
-- transfer issue (p_NaMag set) stay as they are once the issue has been taken in (p_Pelne: the change moves stock).
-- The issue's header is locked before the receipt is looked for: a receipt being made locks it too, so either the
-- change waits for the receipt and sees it, or the receipt waits for the change and mirrors it.
CREATE OR REPLACE FUNCTION sp_PrzesuniecieMM_Ochrona(p_Dok citext, p_Zrodlo citext, p_NaMag integer,
                                                     p_Pelne boolean)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_przyjecie record;
BEGIN
    IF p_Zrodlo IS NOT NULL THEN
        PERFORM 1 FROM toolKsiegowanie k
         WHERE k.xid = pg_current_xact_id() AND k.Rodzaj = 'S' AND k.UID = p_Dok::text;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV010',
                MESSAGE = 'Pozycje przyjęcia przesunięcia międzymagazynowego powstają z pozycji jego wydania; nie '
                          'można ich dopisywać, zmieniać ani usuwać.',
                DETAIL = format('Dokument %s, wydanie %s.', p_Dok, p_Zrodlo);
        END IF;
    END IF;
    IF p_NaMag IS NOT NULL AND p_Pelne THEN
        PERFORM 1 FROM tblDokTrans h WHERE h.UID = p_Dok FOR NO KEY UPDATE;
        SELECT h.Nr_Mag, h.KodDok, h.Nr_dokum INTO v_przyjecie FROM tblDokTrans h WHERE h.Z_UID_DokTrans = p_Dok;
        IF FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV011',
                MESSAGE = format('Przesunięcie zostało już przyjęte w magazynie %s (kod %s, nr %s); aby zmienić jego '
                                 'pozycje, usuń najpierw przyjęcie.', v_przyjecie.Nr_Mag, v_przyjecie.KodDok,
                                 v_przyjecie.Nr_dokum),
                DETAIL = format('Dokument %s.', p_Dok);
        END IF;
    END IF;
END;
$$;

REVOKE ALL ON FUNCTION sp_PrzesuniecieMM_Ochrona(citext, citext, integer, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_PrzesuniecieMM_Ochrona(citext, citext, integer, boolean) TO kalvero_silnik;
