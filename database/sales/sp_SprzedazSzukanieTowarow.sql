-- Adds to the session's list of the sales window (the temporary table Temp_SprzedazSzukanieTowarow, made by the
-- window) the items of the warehouse found for a text: by index or name containing it, or by its barcode. Items
-- already on the list are not added again, so quantities chosen earlier stay. The price is the gross price of the
-- price list for today (0 when none); a service is an item of a catalogue not kept by quantity. At most 500 rows.
CREATE OR REPLACE FUNCTION sp_SprzedazSzukanieTowarow(p_NrMag integer, p_Tekst text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_wzor text := '%' || replace(replace(replace(trim(coalesce(p_Tekst, '')), E'\\', E'\\\\'), '%', E'\\%'), '_', E'\\_')
                   || '%';
    v_ile integer;
BEGIN
    IF trim(coalesce(p_Tekst, '')) = '' THEN
        RETURN 0;
    END IF;
    INSERT INTO pg_temp.Temp_SprzedazSzukanieTowarow (ilosc, nazwa, asortyment, kodkreskowy, stan, wk, indeks, cena,
                                                      vat, usluga)
    SELECT 0, k.Nazwa, k.AsortymentNazwa, k.KodKreskowy,
           coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b
                      WHERE b.Nr_Mag = p_NrMag AND b.WK = k.WK AND b.Indeks = k.Indeks), 0),
           k.WK, k.Indeks,
           round(coalesce(Fn_SzFa_CenaCennika(p_NrMag, k.WK, k.Indeks, NULL, current_date), 0)
                 * (1 + Fn_SzFa_StawkaVat(k.VAT) / 100), 2),
           k.VAT, coalesce(m.TypKartoteki, 1) = 2
      FROM tblKartOp k
      LEFT JOIN tslKartMag m ON m.WK = k.WK
     WHERE (k.Indeks LIKE v_wzor::citext OR k.Nazwa ILIKE v_wzor OR k.KodKreskowy = trim(p_Tekst))
       AND NOT coalesce(k.Wycofany, false)
       AND NOT EXISTS (SELECT 1 FROM pg_temp.Temp_SprzedazSzukanieTowarow t
                        WHERE t.wk = k.WK AND t.indeks = k.Indeks::text)
     ORDER BY k.Indeks
     LIMIT 500;
    GET DIAGNOSTICS v_ile = ROW_COUNT;
    RETURN v_ile;
END;
$$;
