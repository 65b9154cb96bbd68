-- Stores one rate of a downloaded table: the rate of Przelicznik units on the table's day. A rate of the same
-- currency, day and table already stored is updated, so a table downloaded again is not stored twice. A currency
-- the dictionary does not know yet is added with the table's name for it.
CREATE OR REPLACE FUNCTION sp_DodajKursWaluty(p_IDWaluty varchar, p_Nazwa varchar, p_NrTabeli varchar, p_Dzien date,
                                              p_Kurs numeric, p_Uzytkownik varchar, p_Przelicznik integer DEFAULT 1)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_kod varchar := upper(trim(COALESCE(p_IDWaluty, '')));
    v_tabela varchar := trim(COALESCE(p_NrTabeli, ''));
    v_id integer;
BEGIN
    PERFORM sp_PrawoZapisu('tslKursyWalut', 'tslWaluta');
    IF v_kod !~ '^[A-Z]{3}$' THEN
        RAISE EXCEPTION 'Nieprawidłowy symbol waluty: "%"', COALESCE(p_IDWaluty, '') USING ERRCODE = '22023';
    END IF;
    IF p_Dzien IS NULL THEN
        RAISE EXCEPTION 'Kurs waluty % nie ma daty', v_kod USING ERRCODE = '23502';
    END IF;
    IF p_Kurs IS NULL OR p_Kurs::text IN ('NaN', 'Infinity', '-Infinity') OR p_Kurs <= 0 THEN
        RAISE EXCEPTION 'Nieprawidłowy kurs waluty %: %', v_kod, COALESCE(p_Kurs::text, 'brak') USING ERRCODE = '22023';
    END IF;
    PERFORM Fn_SprawdzKurs(p_Kurs, 'Waluta ' || v_kod);
    PERFORM Fn_SprawdzDate(p_Dzien);
    IF COALESCE(p_Przelicznik, 0) <= 0 THEN
        RAISE EXCEPTION 'Nieprawidłowy przelicznik waluty %: %', v_kod, COALESCE(p_Przelicznik::text, 'brak')
            USING ERRCODE = '22023';
    END IF;
    INSERT INTO tslWaluta (IDWaluty, Nazwa)
    VALUES (v_kod, left(NULLIF(trim(COALESCE(p_Nazwa, '')), ''), 30))
    ON CONFLICT (IDWaluty) DO NOTHING;
    IF v_tabela <> '' THEN
        INSERT INTO tslKursyWalut AS k (IDWaluty, Kurs, Przelicznik, Dzien, Rok, NrTabeli, Uzytkownik, Aktualizacja)
        VALUES (v_kod, p_Kurs, p_Przelicznik, p_Dzien, extract(year FROM p_Dzien)::smallint, v_tabela,
                COALESCE(p_Uzytkownik, session_user), localtimestamp(3))
        ON CONFLICT (IDWaluty, Dzien, NrTabeli) WHERE NrTabeli <> ''
        DO UPDATE SET Kurs = EXCLUDED.Kurs, Przelicznik = EXCLUDED.Przelicznik, Uzytkownik = EXCLUDED.Uzytkownik,
                      Aktualizacja = EXCLUDED.Aktualizacja
            WHERE (k.Kurs, k.Przelicznik) IS DISTINCT FROM (EXCLUDED.Kurs, EXCLUDED.Przelicznik)
        RETURNING ID INTO v_id;
        IF v_id IS NULL THEN -- stored already with the same figures
            SELECT ID INTO v_id FROM tslKursyWalut WHERE IDWaluty = v_kod AND Dzien = p_Dzien AND NrTabeli = v_tabela;
        END IF;
    ELSE
        INSERT INTO tslKursyWalut (IDWaluty, Kurs, Przelicznik, Dzien, Rok, NrTabeli, Uzytkownik, Aktualizacja)
        VALUES (v_kod, p_Kurs, p_Przelicznik, p_Dzien, extract(year FROM p_Dzien)::smallint, NULL,
                COALESCE(p_Uzytkownik, session_user), localtimestamp(3))
        RETURNING ID INTO v_id;
    END IF;
    RETURN v_id;
END;
$$;
