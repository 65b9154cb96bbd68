-- Own orders for the goods and materials a customer order needs: one new order per supplier in the delivery
-- warehouse, dated the given day, with the supplier's payment method and term, each line (p_Linie: a JSON array of
-- {"WK", "Indeks", "Ilosc", "Cena", "IDDostawcy"}) for the customer order p_NrZam. All or nothing; a line without a
-- supplier or with an unknown one is refused, naming the item, and so is a day outside the program's dates, a line
-- list that is no list and a quantity or price no order can hold (a line of 0 is left out). Returns the number of
-- orders made.
CREATE OR REPLACE FUNCTION sp_ZamowienieWlasneZPozycji(p_NrMag integer, p_NrZam integer, p_Dzien date, p_Linie jsonb)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dost record;
    v_uid citext;
    v_brak text;
    v_ile integer := 0;
BEGIN
    PERFORM sp_PrawoZapisu('tblZamowieniaWlasne', 'tblZamowieniaWlasneSzcz');
    IF p_Dzien IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV054', MESSAGE = 'Podaj datę zamówienia.';
    END IF;
    PERFORM Fn_SprawdzDate(p_Dzien);
    CREATE TEMP TABLE IF NOT EXISTS tmpZamWlZPoz (WK smallint, Indeks citext, Ilosc numeric, Cena numeric,
                                                  IDDostawcy integer, Lp bigint) ON COMMIT DROP;
    TRUNCATE tmpZamWlZPoz;
    INSERT INTO tmpZamWlZPoz
    SELECT u.WK, u.Indeks, Fn_SprawdzIlosc(u.Ilosc, u.WK, u.Indeks, 'Pozycja ' || u.Indeks),
           coalesce(Fn_SprawdzCene(Fn_TekstNaLiczbe(u.x ->> 'Cena', 'Pozycja ' || u.Indeks), 'Pozycja ' || u.Indeks),
                    0),
           Fn_TekstNaLiczbe(u.x ->> 'IDDostawcy', 'Pozycja ' || u.Indeks)::integer, u.n
      FROM (SELECT e.x, e.n, Fn_TekstNaLiczbe(e.x ->> 'WK', 'Pozycja ' || e.n)::smallint AS WK,
                   (e.x ->> 'Indeks')::citext AS Indeks,
                   Fn_TekstNaLiczbe(e.x ->> 'Ilosc', 'Pozycja ' || coalesce(e.x ->> 'Indeks', e.n::text)) AS Ilosc
              FROM jsonb_array_elements(Fn_SprawdzListe(p_Linie)) WITH ORDINALITY AS e(x, n)) u
     WHERE u.Ilosc IS DISTINCT FROM 0;
    SELECT string_agg(DISTINCT t.Indeks::text, ', ') INTO v_brak
      FROM tmpZamWlZPoz t
     WHERE NOT EXISTS (SELECT 1 FROM tblKlienci k WHERE k.IDOdbiorcy = t.IDDostawcy);
    IF v_brak IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Brak dostawcy dla: ' || v_brak;
    END IF;
    FOR v_dost IN
        SELECT k.IDOdbiorcy, coalesce(nullif(k.SposobZaplaty, ''),
                                      (SELECT s.Nazwa FROM tslSposobyZaplat s ORDER BY s.Nazwa LIMIT 1), '') AS Sposob,
               coalesce(k.IloscDniDoZaplaty, 0) AS Dni, k.UID_tblPracownicy
          FROM tblKlienci k WHERE k.IDOdbiorcy IN (SELECT DISTINCT IDDostawcy FROM tmpZamWlZPoz)
         ORDER BY k.IDOdbiorcy
    LOOP
        v_uid := ('{' || upper(gen_random_uuid()::text) || '}')::citext;
        INSERT INTO tblZamowieniaWlasne (UID, IDDostawcy, NrMagDostawy, DataZam, DataDost, SposobZaplaty,
                                         TerminZaplaty, UID_Pracownika, Uwagi)
        VALUES (v_uid, v_dost.IDOdbiorcy, p_NrMag, p_Dzien, p_Dzien, v_dost.Sposob, p_Dzien + v_dost.Dni,
                v_dost.UID_tblPracownicy, 'Do zamówienia nr ' || p_NrZam);
        INSERT INTO tblZamowieniaWlasneSzcz (UIDMain, WK, Indeks, IlZam, IlZreal, VAT, CenaReal, NrZam, NrMag, Stan,
                                             DataDost)
        SELECT v_uid, t.WK, t.Indeks, t.Ilosc, 0, k.VAT, t.Cena, p_NrZam, p_NrMag,
               coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b
                          WHERE b.Nr_Mag = p_NrMag AND b.WK = t.WK AND b.Indeks = t.Indeks), 0), p_Dzien
          FROM tmpZamWlZPoz t JOIN tblKartOp k ON k.WK = t.WK AND k.Indeks = t.Indeks
         WHERE t.IDDostawcy = v_dost.IDOdbiorcy
         ORDER BY t.Lp;
        v_ile := v_ile + 1;
    END LOOP;
    RETURN v_ile;
END;
$$;
