-- Writes the lines of one overhead type (5, 7 or 9) of a cost calculation from the costs its algorithms gave in
-- the accounting database (evaluated by the program; p_Linie a JSON array of {"Nazwa", "Koszt"} objects, the cost
-- as decimal text, one per algorithm line in order): the indicator of the
-- type in per mille (Wsk, Wsk1, Wsk2) as the quantity, the FK cost as the price, and the cost = price x indicator /
-- 1000 rounded to the grosz with ties to even. p_TylkoNowy 1 writes only when the type has no lines yet. Refused
-- for an approved calculation.
CREATE OR REPLACE FUNCTION sp_KalkC_przFK(p_Nr integer, p_TylkoNowy integer, p_Typ integer, p_Linie jsonb)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_k tblKalkC;
    v_wsk numeric;
BEGIN
    PERFORM sp_PrawoZapisu('tblKalkCszcz');
    IF p_Typ NOT IN (5, 7, 9) THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = format('Nieznany typ kosztów %s.', p_Typ);
    END IF;
    IF jsonb_typeof(coalesce(p_Linie, '[]'::jsonb)) <> 'array' THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Koszty z FK nie są listą.';
    END IF;
    v_k := Fn_KalkCDoZmiany(p_Nr);
    IF p_TylkoNowy = 1 AND EXISTS (SELECT 1 FROM tblKalkCszcz s WHERE s.Nr = p_Nr AND s.Typ = p_Typ) THEN
        RETURN;
    END IF;
    v_wsk := coalesce(CASE p_Typ WHEN 5 THEN v_k.Wsk WHEN 7 THEN v_k.Wsk1 ELSE v_k.Wsk2 END, 0);
    DELETE FROM tblKalkCszcz s WHERE s.Nr = p_Nr AND s.Typ = p_Typ;
    -- A cost, and the line's cost, must fit a money column; past it they are refused naming the line.
    INSERT INTO tblKalkCszcz (Nr, Typ, Lp, Nazwa, Ilosc, Jm, Cena, Koszt)
    SELECT p_Nr, p_Typ, k.i, k.nazwa, v_wsk, '‰', k.koszt,
           Fn_SprawdzLiczbe(Fn_ZaokrParzyste(k.koszt * v_wsk / 1000, 2), 'Koszt ' || k.i, 1e15)
      FROM (SELECT e.i, left(e.x ->> 'Nazwa', 100) AS nazwa,
                   Fn_SprawdzLiczbe(round(Fn_TekstNaLiczbe(e.x ->> 'Koszt', 'Koszt ' || e.i), 4), 'Koszt ' || e.i,
                                    1e15) AS koszt
              FROM jsonb_array_elements(Fn_SprawdzListe(p_Linie)) WITH ORDINALITY AS e(x, i)) k
     ORDER BY k.i;
END;
$$;
