-- The totals of a cost calculation from its lines: TKW (types below 9) and the full unit cost (all types), per
-- kilogram and per unit, the other measure through the weight per unit, rounded to the grosz with ties to even.
-- Returns the sums per type for the pages of the window.
CREATE OR REPLACE FUNCTION sp_KalkC_Sumy(p_Nr integer)
RETURNS TABLE (k_tkw numeric, k_fk numeric, s1 numeric, s5 numeric, s7 numeric, s9 numeric)
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
DECLARE
    v_k record;
    v_s record;
BEGIN
    PERFORM sp_PrawoZapisu('tblKalkC');
    SELECT c.Nr, c.Zatw, coalesce(c.TypKalkulacji, 0) AS typ, coalesce(c.Gramatura, 0) AS g INTO v_k
      FROM tblKalkC c WHERE c.Nr = p_Nr FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = format('Nie ma kalkulacji nr %s.', p_Nr);
    END IF;
    SELECT coalesce(sum(CASE WHEN s.Typ < 9 THEN s.Koszt ELSE 0 END), 0) AS t, coalesce(sum(s.Koszt), 0) AS f,
           coalesce(sum(CASE WHEN s.Typ = 1 THEN s.Koszt ELSE 0 END), 0) AS s1,
           coalesce(sum(CASE WHEN s.Typ = 5 THEN s.Koszt ELSE 0 END), 0) AS s5,
           coalesce(sum(CASE WHEN s.Typ = 7 THEN s.Koszt ELSE 0 END), 0) AS s7,
           coalesce(sum(CASE WHEN s.Typ = 9 THEN s.Koszt ELSE 0 END), 0) AS s9
      INTO v_s FROM tblKalkCszcz s WHERE s.Nr = p_Nr;
    IF NOT v_k.Zatw THEN
        IF v_k.typ = 1 THEN
            UPDATE tblKalkC c SET TKW_k = v_s.t, Cena_k = v_s.f, TKW_m = Fn_ZaokrParzyste(v_s.t * v_k.g, 2),
                                  Cena_m = Fn_ZaokrParzyste(v_s.f * v_k.g, 2)
             WHERE c.Nr = p_Nr;
        ELSE
            UPDATE tblKalkC c SET TKW_m = v_s.t, Cena_m = v_s.f,
                                  TKW_k = CASE WHEN v_k.g = 0 THEN 0 ELSE Fn_ZaokrParzyste(v_s.t / v_k.g, 2) END,
                                  Cena_k = CASE WHEN v_k.g = 0 THEN 0 ELSE Fn_ZaokrParzyste(v_s.f / v_k.g, 2) END
             WHERE c.Nr = p_Nr;
        END IF;
    END IF;
    RETURN QUERY SELECT v_s.t, v_s.f, v_s.s1, v_s.s5, v_s.s7, v_s.s9;
END;
$$;
