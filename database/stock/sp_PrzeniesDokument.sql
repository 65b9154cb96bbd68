-- Moves an issue document with its lines to another issue code of its warehouse (a sale or an internal issue). The
-- caller names the document as it saw it (warehouse, code, number); a document changed meanwhile by someone else is
-- refused rather than moved from where it no longer is. Under an auto-numbered target code the document takes the
-- next number of that code; otherwise it keeps its number. The lines stay on the same deliveries: both codes issue.
-- A document with a sales document is moved by a server administrator only.
CREATE OR REPLACE FUNCTION sp_PrzeniesDokument(p_UID text, p_NrMag integer, p_KodDok integer, p_NrDok integer,
                                               p_KodDocelowy integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_UID);
    v_cel record;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans');
    IF (v_dok.Nr_Mag, v_dok.KodDok, v_dok.Nr_dokum) IS DISTINCT FROM (p_NrMag, p_KodDok, p_NrDok) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV032',
            MESSAGE = 'Dokument został w międzyczasie zmieniony przez innego użytkownika; odśwież listę.',
            DETAIL = format('Dokument %s.', p_UID);
    END IF;
    -- An invoiced issue moves only by an administrator's hand: its invoice names it.
    IF v_dok.UID_DokSprzedazy IS NOT NULL AND NOT Fn_IsSysAdmin() THEN
        RAISE EXCEPTION USING ERRCODE = '42501',
            MESSAGE = 'Dokument z wystawionym dokumentem sprzedaży może przenieść do innego kodu tylko administrator.',
            DETAIL = format('Dokument %s.', p_UID);
    END IF;
    SELECT k.AutoNum INTO v_cel FROM tslKodyDok k JOIN tslKodyDok z ON z.Nr_Mag = k.Nr_Mag AND z.KodDok = p_KodDok
     WHERE k.Nr_Mag = p_NrMag AND k.KodDok = p_KodDocelowy AND k.KodDok <> p_KodDok
       AND Fn_KierunekDok(k.Rodzaj) = 'R' AND k.FnDok IN (2, 13) AND Fn_KierunekDok(z.Rodzaj) = 'R';
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV033',
            MESSAGE = format('Dokumentu nie można przenieść do kodu %s.', p_KodDocelowy);
    END IF;
    UPDATE tblDokTrans SET KodDok = p_KodDocelowy, Nr_dokum = CASE WHEN v_cel.AutoNum THEN 0 ELSE Nr_dokum END
     WHERE UID = p_UID::citext;
END;
$$;
