-- Rounds to p_Miejsc decimals with a tie going to the even last digit, as the cost calculations and the statements'
-- shares and percentages round.
CREATE OR REPLACE FUNCTION Fn_ZaokrParzyste(p_Wartosc numeric, p_Miejsc integer)
RETURNS numeric
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_skala numeric := power(10::numeric, p_Miejsc);
    v_x numeric := p_Wartosc * v_skala;
    v_dol numeric := floor(v_x);
    v_reszta numeric := v_x - v_dol;
BEGIN
    IF p_Wartosc IS NULL THEN
        RETURN NULL;
    END IF;
    IF v_reszta > 0.5 OR (v_reszta = 0.5 AND mod(v_dol, 2) <> 0) THEN
        v_dol := v_dol + 1;
    END IF;
    RETURN round(v_dol / v_skala, p_Miejsc);
END;
$$;
