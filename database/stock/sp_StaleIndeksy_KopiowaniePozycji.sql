-- Adds a client's standing item to a stock document at the price the user confirmed, with the standing quantity.
-- The line remembers the standing item, so a second pass (the picker run twice) adds nothing. A standing item of
-- another client than the document's is refused. Returns the number of lines added (0 or 1).
CREATE OR REPLACE FUNCTION sp_StaleIndeksy_KopiowaniePozycji(p_SUID text, p_TUID text, p_User text, p_Cena numeric)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_TUID);
    v_si tblKlienciStaleIndeksy;
BEGIN
    SELECT * INTO v_si FROM tblKlienciStaleIndeksy si WHERE si.UID = p_SUID::citext;
    IF NOT FOUND OR v_si.IDOdbiorcy <> v_dok.IDOdbiorcy THEN
        RAISE EXCEPTION USING ERRCODE = 'KV037', MESSAGE = 'Stały indeks nie należy do odbiorcy dokumentu.',
            DETAIL = format('Stały indeks %s.', p_SUID);
    END IF;
    IF EXISTS (SELECT 1 FROM tblDokTransSzcz s WHERE s.UID_MainTab = v_dok.UID AND s.UID_Zrodla = v_si.UID) THEN
        RETURN 0;
    END IF;
    PERFORM sp_DokMag_DodajPozycje(p_TUID, v_si.WK, v_si.Indeks, coalesce(v_si.Ilosc, 0),
                                   coalesce(p_Cena, v_si.Cena, 0), NULL, v_si.UID);
    RETURN 1;
END;
$$;
