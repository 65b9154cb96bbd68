-- The exchange rate the user chose in the rate window for a document (Fn_KursDlaDokSprz of p_Klucz): its currency,
-- the rate of one unit to four decimals, its table's day and number. No row when none was chosen for the document;
-- refused when the chosen rate is no longer stored.
CREATE OR REPLACE FUNCTION Fn_WybranyKursDokumentu(p_Klucz text)
RETURNS TABLE (IDWaluty varchar, Kurs numeric, Dzien date, NrTabeli varchar)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_id integer := Fn_KursDlaDokSprz(p_Klucz);
BEGIN
    IF v_id IS NULL THEN
        RETURN;
    END IF;
    RETURN QUERY SELECT k.IDWaluty::varchar, round(Fn_KursJednostkowy(k.ID), 4), k.Dzien, k.NrTabeli::varchar
                   FROM tslKursyWalut k WHERE k.ID = v_id;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008', MESSAGE = 'Wybranego kursu waluty nie ma już w tabeli kursów.',
            DETAIL = format('Kurs %s.', v_id);
    END IF;
END;
$$;
