-- Refuses a stock line that names (UID_Zrodla) a line of an order its document is not counted into: such a line
-- would realise nothing of it, yet keep it from changing for whoever owns it. p_Poz is the order line named; the
-- document goes to the log.
CREATE OR REPLACE FUNCTION sp_PozycjaInnegoZamowieniaOdmowa(p_Poz text, p_DokUID text)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'KV445',
        MESSAGE = format('%s: dokument nie jest policzony w realizacji tego zamówienia, więc jego pozycja nie może '
                         'jej wskazywać.',
                         coalesce((SELECT Fn_NazwaPozycjiZamowienia(false, s.MainUID, s.PozZam, s.Indeks)
                                     FROM tblZamowieniaSzcz s WHERE s.UID = p_Poz::citext),
                                  (SELECT Fn_NazwaPozycjiZamowienia(true, w.UIDMain, NULL, w.Indeks)
                                     FROM tblZamowieniaWlasneSzcz w WHERE w.UID = p_Poz::citext))),
        DETAIL = format('Dokument %s, pozycja zamówienia %s.', p_DokUID, p_Poz);
END;
$$;
