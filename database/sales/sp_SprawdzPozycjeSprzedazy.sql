-- Refuses a line of a sale issue whose price is negative, or whose item, sold only under a permit, goes to a client
-- holding no permit valid on the document's date. p_Zezwolenie: whether the permit is asked for at all (the item was
-- put on the line, a positive quantity of a plain line of a document that is no correction).
CREATE OR REPLACE FUNCTION sp_SprawdzPozycjeSprzedazy(p_UID text, p_WK integer, p_Indeks text, p_Cena numeric,
                                                       p_CenaBrutto numeric, p_Zezwolenie boolean,
                                                       p_IDOdbiorcy integer, p_Data timestamp)
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF p_Cena < 0 OR p_CenaBrutto < 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV336', MESSAGE = 'Cena sprzedaży nie może być ujemna.',
            DETAIL = format('Pozycja %s.', p_UID);
    END IF;
    IF p_Zezwolenie AND Fn_WymagaZezwolenia(p_WK, p_Indeks)
       AND Fn_ZezwolenieWazne(p_IDOdbiorcy, p_WK, p_Indeks, p_Data) = 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV337',
            MESSAGE = 'Wybrany indeks, nie ma ważnego zezwolenia w tabeli ''Zezwolenia Klienta''',
            DETAIL = format('Klient %s, indeks %s.', p_IDOdbiorcy, p_Indeks);
    END IF;
END;
$$;
