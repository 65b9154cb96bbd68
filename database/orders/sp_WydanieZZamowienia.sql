-- Issues chosen lines of a customer order in one go: an auto-numbered issue header with sale function under the
-- given code, one line per chosen order line (its order line UID, the quantity and the net price in p_Linie, a JSON
-- array of {"UID", "Ilosc", "Cena", "Pozycja"}), each booked by the stock engine as it is written, the issued
-- quantities added to the order's lines, and the order marked realised (3) once nothing is left. A line the engine
-- refuses aborts the whole issue, naming the line; nothing is written then. Returns the document's number.
CREATE OR REPLACE FUNCTION sp_WydanieZZamowienia(p_ZamUID text, p_DokUID text, p_KodDok integer, p_Data date,
                                                 p_Linie jsonb)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_zam record;
    v_poz record;
    v_l jsonb;
    v_ilosc numeric;
    v_cena numeric;
    v_nr integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans', 'tblDokTransSzcz', 'tblZamowienia', 'tblZamowieniaSzcz');
    SELECT z.Nr, z.Dok_NrMag, z.IDOdbiorcy, z.NrZamKlienta, z.Data, z.TerminRealizacji INTO v_zam
      FROM tblZamowienia z WHERE z.UID = p_ZamUID::citext FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma takiego zamówienia.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tslKodyDok k
                    WHERE k.Nr_Mag = v_zam.Dok_NrMag AND k.KodDok = p_KodDok AND k.Rodzaj = 2 AND k.FnDok = 2
                      AND k.AutoNum AND NOT k.Wycofany) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Wybierz kod dokumentu rozchodu.';
    END IF;
    INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_Dokum, Data_Wystawienia, IDOdbiorcy, UID, Waluta, Opis, IDOdbWew,
                             Zamowienie, ZamNr, ZamowienieZDnia, ZamowienieNaDzien)
    VALUES (v_zam.Dok_NrMag, p_KodDok, 0, p_Data, v_zam.IDOdbiorcy, p_DokUID::citext, Fn_WalutaKrajowa(),
            'Zamowienie nr: ' || v_zam.Nr, NULL, left(v_zam.NrZamKlienta, 30), v_zam.Nr, v_zam.Data,
            v_zam.Data + make_interval(days => v_zam.TerminRealizacji));
    -- Each line booked as it is written, so that a refusal is known here and can name its line.
    SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE;
    FOR v_l IN SELECT e FROM jsonb_array_elements(coalesce(p_Linie, '[]'::jsonb)) AS e LOOP
        SELECT s.UID, s.WK, s.Indeks, s.IndeksKlienta, s.PozZam INTO v_poz
          FROM tblZamowieniaSzcz s WHERE s.UID = (v_l ->> 'UID')::citext AND s.MainUID = p_ZamUID::citext
           FOR UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Pozycja nie należy do tego zamówienia.';
        END IF;
        v_ilosc := (v_l ->> 'Ilosc')::numeric;
        CONTINUE WHEN v_ilosc IS NULL OR v_ilosc <= 0;
        v_cena := coalesce((v_l ->> 'Cena')::numeric, 0);
        BEGIN
            PERFORM sp_DodajTowarZeZlecenia(p_DokUID, v_poz.WK, v_poz.Indeks, v_ilosc, v_cena, '',
                                            coalesce(v_l ->> 'Pozycja', v_poz.PozZam), v_poz.IndeksKlienta);
        EXCEPTION WHEN OTHERS THEN
            RAISE EXCEPTION USING ERRCODE = 'KV030',
                MESSAGE = format('Pozycja %s (%s): %s', coalesce(v_poz.PozZam, ''), v_poz.Indeks, SQLERRM);
        END;
        UPDATE tblZamowieniaSzcz s SET IloscZrealizowana = coalesce(s.IloscZrealizowana, 0) + v_ilosc
         WHERE s.UID = v_poz.UID;
    END LOOP;
    SET CONSTRAINTS toolKsiegowanie_Ksieguj DEFERRED;
    UPDATE tblZamowienia z SET Status = 3
     WHERE z.UID = p_ZamUID::citext
       AND (SELECT sum(s.IloscZamawiana - coalesce(s.IloscZrealizowana, 0)) FROM tblZamowieniaSzcz s
             WHERE s.MainUID = p_ZamUID::citext) <= 0;
    SELECT h.Nr_Dokum INTO v_nr FROM tblDokTrans h WHERE h.UID = p_DokUID::citext;
    RETURN v_nr;
END;
$$;
