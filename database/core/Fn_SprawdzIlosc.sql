-- A quantity of an item on a line: above 0 once cut to the decimals of the item's unit (tslJednostkaMiary.Precyzja,
-- 3 when the unit has none, never more than the 3 a line keeps) and below what a line's column holds. NULL, NaN,
-- infinity, 0, a negative quantity and one that would be stored as 0 are refused naming the line (p_Opis), so that
-- no line of nothing is ever written; the quantity is printed with a decimal comma. Returns the quantity.
CREATE OR REPLACE FUNCTION Fn_SprawdzIlosc(p_Ilosc numeric, p_WK integer, p_Indeks text, p_Opis text)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_prec integer := 3;
BEGIN
    IF p_Ilosc IS NOT NULL AND p_Ilosc > 0 AND p_Ilosc < 1 THEN
        SELECT least(greatest(coalesce(j.Precyzja, 3), 0), 3) INTO v_prec
          FROM tblKartOp k JOIN tslJednostkaMiary j ON j.JM = k.JM
         WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext;
        v_prec := coalesce(v_prec, 3);
    END IF;
    -- NaN sorts above every number and infinity is no number below the limit: both fail the range.
    IF p_Ilosc IS NOT NULL AND p_Ilosc > 0 AND p_Ilosc < 1e12 AND trunc(p_Ilosc, v_prec) > 0 THEN
        RETURN p_Ilosc;
    END IF;
    RAISE EXCEPTION USING ERRCODE = 'KV054',
        MESSAGE = format('%s: nieprawidłowa ilość %s (liczba większa od zera, mniejsza od 1 000 000 000 000, '
                         'z dokładnością do %s).', p_Opis, coalesce(replace(left(p_Ilosc::text, 30), '.', ','), 'brak'),
                         CASE v_prec WHEN 0 THEN '1' ELSE '0,' || repeat('0', v_prec - 1) || '1' END);
END;
$$;
