-- Makes a production order from a whole customer order, one to one: the header with the given number, contract,
-- dates and name for the order's client and currency, one item per order line (quantity ordered, net price, the
-- line's date or the realisation date, the product's main recipe), and marks the customer order "W produkcji".
-- Refused when the number is empty or taken (also by another user saving the same number at the same moment), a text
-- is longer than its column, a date lies outside the years 1900 to 9999, the end comes before the start, or the
-- customer order is missing; nothing is written then.
CREATE OR REPLACE FUNCTION sp_AutoCreateDokZlec(p_NrMag integer, p_ZamUID text, p_ZlecUID text, p_NrZlecenia text,
                                                p_NrKontraktu text, p_DataRozp date, p_DataZak date,
                                                p_DataReal date, p_Nazwa text)
RETURNS TABLE (UID citext, NrZlecenia citext)
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_zam record;
    -- The number as the user reads it (tr_tslNryZlecen_Nr keeps it so).
    v_nr text := nullif(btrim(translate(Fn_TekstPola(p_NrZlecenia, 20, 'Nr zlecenia'), E'\t', ' ')), '');
    v_kontrakt text := Fn_TekstPola(p_NrKontraktu, 50, 'Nr kontraktu');
    v_nazwa text := coalesce(Fn_TekstPola(p_Nazwa, 30, 'Nazwa zlec.'), '');
    v_rozp date := Fn_SprawdzDate(p_DataRozp);
    v_zak date := Fn_SprawdzDate(p_DataZak);
    v_real date := Fn_SprawdzDate(p_DataReal);
    v_ogr text;
BEGIN
    PERFORM sp_PrawoZapisu('tblZamowienia', 'tslNryZlecen', 'tslNryZlecenSzcz');
    IF v_nr IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Podaj numer zlecenia.';
    END IF;
    SELECT z.UID, z.IDOdbiorcy, z.Data, z.Waluta INTO v_zam FROM tblZamowienia z WHERE z.UID = p_ZamUID::citext
       FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma takiego zamówienia.';
    END IF;
    IF EXISTS (SELECT 1 FROM tslNryZlecen n WHERE n.NrZlecenia = v_nr::citext) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Numer zamówienia już został zajęty';
    END IF;
    IF v_zak < coalesce(v_rozp, v_zam.Data::date, current_date) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030',
            MESSAGE = format('Data zakończenia zlecenia (%s) nie może być wcześniejsza niż data rozpoczęcia (%s).',
                             to_char(v_zak, 'DD-MM-YYYY'),
                             to_char(coalesce(v_rozp, v_zam.Data::date, current_date), 'DD-MM-YYYY'));
    END IF;
    BEGIN
        INSERT INTO tslNryZlecen (UID, NrMag, NrZlecenia, NrKontraktu, Nazwa, DataRozpoczecia, DataZakonczenia,
                                  DataRealizacji, IDOdbiorcy, Waluta, Arch)
        VALUES (p_ZlecUID::citext, p_NrMag, v_nr, v_kontrakt, v_nazwa, coalesce(v_rozp, v_zam.Data::date, current_date),
                v_zak, v_real, v_zam.IDOdbiorcy, coalesce(nullif(v_zam.Waluta, ''), Fn_WalutaKrajowa()), false);
    EXCEPTION WHEN unique_violation THEN
        -- Another user saved the same number between the check above and this insert.
        GET STACKED DIAGNOSTICS v_ogr = CONSTRAINT_NAME;
        IF v_ogr = 'tslnryzlecen_pkey' THEN
            RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Numer zamówienia już został zajęty';
        END IF;
        RAISE;
    END;
    INSERT INTO tslNryZlecenSzcz (UID_MainTab, WK, Indeks, IndeksKlienta, Cena, Ilosc, OczDataReal, UID_Receptura,
                                  Aktualizacja)
    SELECT p_ZlecUID::citext, s.WK, s.Indeks, s.IndeksKlienta, s.CenaZbytuNetto, s.IloscZamawiana,
           coalesce(s.DataReal, v_real), Fn_RecepturaGlowna(s.WK, s.Indeks),
           localtimestamp(3) + make_interval(secs => (row_number() OVER (ORDER BY s.PozZam, s.Aktualizacja, s.UID))
                                                     / 1000.0)
      FROM tblZamowieniaSzcz s
     WHERE s.MainUID = p_ZamUID::citext AND s.Indeks IS NOT NULL;
    UPDATE tblZamowienia z SET Status = 5 WHERE z.UID = p_ZamUID::citext;
    RETURN QUERY SELECT p_ZlecUID::citext, v_nr::citext;
END;
$$;
