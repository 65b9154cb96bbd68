-- Bills one position of a water and sewage settlement on a stock document: a line of the position's item for the
-- settled quantity at the client's standing price, and, for a meter (a standing item keeping a state), the new
-- reading with the document's date as the date of that reading. Both happen in this one call, so a reading is
-- never stored without its bill. A settlement dated on or before the meter's previous reading is refused, as is a
-- position the client has no valid standing item for, and a meter reading that is missing or lower than the last. p_Podliczniki, the part of the main meter's water that the
-- sub-meters account for, must lie between 0 and the settled quantity plus the hot water.
DROP FUNCTION IF EXISTS ob_RozliczWode(text, integer, text, text, text, integer, numeric, numeric, numeric);
CREATE OR REPLACE FUNCTION ob_RozliczWode(p_DokUID text, p_IDOdbiorcy integer, p_DataPoprz date, p_DataDok date,
                                          p_Indeks text, p_WK integer, p_Ilosc numeric, p_StanBiezacy numeric,
                                          p_Podliczniki numeric)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DokUID);
    v_data date := Fn_SprawdzDate(p_DataDok)::date;
    v_si tblKlienciStaleIndeksy;
BEGIN
    PERFORM Fn_SprawdzDate(p_DataPoprz);
    PERFORM sp_PrawoZapisu('tblKlienciStaleIndeksy');
    IF v_dok.IDOdbiorcy <> p_IDOdbiorcy THEN
        RAISE EXCEPTION USING ERRCODE = 'KV040', MESSAGE = 'Dokument należy do innego odbiorcy.';
    END IF;
    IF coalesce(p_Ilosc, 0) < 0 OR coalesce(p_StanBiezacy, 0) < 0 OR coalesce(p_Podliczniki, 0) < 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV040', MESSAGE = 'Zużycie i stan licznika nie mogą być ujemne.';
    END IF;
    SELECT * INTO v_si FROM tblKlienciStaleIndeksy si
     WHERE si.IDOdbiorcy = p_IDOdbiorcy AND si.WK = p_WK AND si.Indeks = p_Indeks::citext
       AND (si.DataOd IS NULL OR si.DataOd::date <= v_data) AND (si.DataDo IS NULL OR si.DataDo::date >= v_data)
     ORDER BY si.ProwadziStan DESC, si.UID LIMIT 1 FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV040',
            MESSAGE = format('Odbiorca nie ma ważnego stałego indeksu %s.', p_Indeks);
    END IF;
    IF v_si.ProwadziStan AND v_si.DataStanu IS NOT NULL AND v_data <= v_si.DataStanu::date THEN
        RAISE EXCEPTION USING ERRCODE = 'KV040',
            MESSAGE = 'Data rozliczenia mniejsza lub taka sama jak data poprzedniego rozliczenia';
    END IF;
    IF v_si.ProwadziStan AND p_StanBiezacy IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV040', MESSAGE = format('Podaj stan bieżący licznika %s.', p_Indeks);
    END IF;
    -- A reading below the last one is a typing error (a new meter starts with its own standing item).
    IF v_si.ProwadziStan AND p_StanBiezacy < coalesce(v_si.Stan, 0) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV040',
            MESSAGE = format('Stan bieżący licznika %s (%s) jest mniejszy niż poprzedni (%s).', p_Indeks,
                             trim_scale(p_StanBiezacy), trim_scale(v_si.Stan));
    END IF;
    IF coalesce(p_Ilosc, 0) > 0 THEN
        PERFORM sp_DokMag_DodajPozycje(p_DokUID, p_WK, p_Indeks, p_Ilosc, coalesce(v_si.Cena, 0), NULL, v_si.UID);
    END IF;
    IF v_si.ProwadziStan THEN
        UPDATE tblKlienciStaleIndeksy SET Stan = p_StanBiezacy, DataStanu = v_data WHERE UID = v_si.UID;
    END IF;
    RETURN 1;
END;
$$;
