-- Puts a corrected line on a correcting stock document as the usual pair: "było" (the line as it was, reversing it)
-- and "winno być" (the same values, for the user to change into the right ones); both name the corrected line as
-- their delivery, so the engine gives back to the deliveries what that line took. A line already corrected on this
-- document is not paired again. p_NrMag is NULL for a line of the document's own warehouse; a line of another
-- warehouse cannot be corrected here. Returns the number of lines added (0 or 2).
CREATE OR REPLACE FUNCTION sp_Korekta_KopiowaniePozycji(p_ZrodloUID text, p_DokUID text, p_Opcje integer,
                                                        p_NrMag integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DokUID);
    v_src record;
    v_uid citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    SELECT s.*, h.Nr_Mag AS mag INTO v_src FROM tblDokTransSzcz s JOIN tblDokTrans h ON h.UID = s.UID_MainTab
     WHERE s.UID = p_ZrodloUID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV038', MESSAGE = 'Korygowana pozycja nie istnieje.',
            DETAIL = format('Pozycja %s.', p_ZrodloUID);
    END IF;
    IF v_src.mag <> v_dok.Nr_Mag OR (p_NrMag IS NOT NULL AND p_NrMag <> v_dok.Nr_Mag) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV038',
            MESSAGE = format('Pozycja pochodzi z magazynu %s; skoryguj ją dokumentem tego magazynu.', v_src.mag);
    END IF;
    IF EXISTS (SELECT 1 FROM tblDokTransSzcz s WHERE s.UID_MainTab = v_dok.UID AND s.UID_Zrodla = v_src.UID) THEN
        RETURN 0;
    END IF;
    FOREACH v_uid IN ARRAY ARRAY[sp_DokMag_DodajPozycje(p_DokUID, v_src.WK, v_src.Indeks, v_src.IloscBrutto,
                                                         v_src.Cena, v_src.UID, v_src.UID, -1),
                                  sp_DokMag_DodajPozycje(p_DokUID, v_src.WK, v_src.Indeks, v_src.IloscBrutto,
                                                         v_src.Cena, v_src.UID, v_src.UID, 1)]
    LOOP
        -- Every field the line's value is made of, the discount above all: "było" must reverse what was invoiced.
        UPDATE tblDokTransSzcz SET CenaBrutto = v_src.CenaBrutto, VAT = v_src.VAT, CenaZakupu = v_src.CenaZakupu,
                                   UpustProcent = v_src.UpustProcent, RabatProcent = v_src.RabatProcent,
                                   CenaZbytuNetto = v_src.CenaZbytuNetto, CenaZbytuBrutto = v_src.CenaZbytuBrutto,
                                   IndeksKlienta = v_src.IndeksKlienta, IloscKlienta = v_src.IloscKlienta
         WHERE UID = v_uid;
    END LOOP;
    RETURN 2;
END;
$$;
