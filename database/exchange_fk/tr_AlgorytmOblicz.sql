-- A posting formula read into its terms: numbers, the thirteen amount functions (each with an optional VAT rate in
-- its parentheses: NCS(23) is the net sale value of the lines at 23 %), "+", "-" and parentheses. With only "+" and
-- "-" a formula is a sum of signed terms, so it is read once per rule and summed over any number of documents. A
-- function term has Funkcja and Stawka ('*' for all rates), a number term only Wartosc; Znak is +1 or -1. The
-- formula is read here, never run as SQL; one that does not read raises 'Błędny algorytm'.
CREATE OR REPLACE FUNCTION tr_AlgorytmTermy(p_Algorytm text)
RETURNS TABLE (Znak integer, Funkcja text, Stawka text, Wartosc numeric)
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    s text := coalesce(p_Algorytm, '');
    n integer := length(s);
    i integer := 1;
    c text;
    j integer;
    tok text;
    rate text;
    sgn integer := 1;          -- the sign of the next term within its parentheses
    outer_sgn integer := 1;    -- the product of the signs in front of the open parentheses
    expect_operand boolean := true;
    unary_ok boolean := true;
    stack_sgn integer[] := '{}';
    depth integer := 0;
    funcs constant text[] := ARRAY['NCE', 'BCE', 'VCE', 'NCS', 'BCS', 'VCS', 'VCB', 'NCZ', 'BCZ', 'VCZ', 'NRZ', 'BRZ',
                                   'VRZ'];
BEGIN
    IF btrim(s) = '' THEN
        RAISE EXCEPTION 'Błędny algorytm: pusty' USING ERRCODE = '22023';
    END IF;
    WHILE i <= n LOOP
        c := substr(s, i, 1);
        IF c IN (' ', E'\t', E'\r', E'\n') THEN
            i := i + 1;
            CONTINUE;
        END IF;
        IF expect_operand THEN
            IF c IN ('+', '-') AND unary_ok THEN
                IF c = '-' THEN sgn := -sgn; END IF;
                unary_ok := false;
                i := i + 1;
            ELSIF ascii(c) BETWEEN 48 AND 57 THEN
                j := i;
                WHILE j <= n AND ascii(substr(s, j, 1)) BETWEEN 48 AND 57 LOOP j := j + 1; END LOOP;
                IF j <= n AND substr(s, j, 1) IN ('.', ',') THEN
                    j := j + 1;
                    IF j > n OR NOT ascii(substr(s, j, 1)) BETWEEN 48 AND 57 THEN
                        RAISE EXCEPTION 'Błędny algorytm: niepełna liczba w pozycji %', i USING ERRCODE = '22023';
                    END IF;
                    WHILE j <= n AND ascii(substr(s, j, 1)) BETWEEN 48 AND 57 LOOP j := j + 1; END LOOP;
                END IF;
                Znak := outer_sgn * sgn;
                Funkcja := NULL;
                Stawka := NULL;
                Wartosc := replace(substr(s, i, j - i), ',', '.')::numeric;
                RETURN NEXT;
                i := j;
                expect_operand := false;
            ELSIF ascii(upper(c)) BETWEEN 65 AND 90 THEN
                j := i;
                WHILE j <= n AND ascii(upper(substr(s, j, 1))) BETWEEN 65 AND 90 LOOP j := j + 1; END LOOP;
                tok := upper(substr(s, i, j - i));
                IF NOT tok = ANY (funcs) THEN
                    RAISE EXCEPTION 'Błędny algorytm: nieznana funkcja %', tok USING ERRCODE = '22023';
                END IF;
                WHILE j <= n AND substr(s, j, 1) = ' ' LOOP j := j + 1; END LOOP;
                IF j > n OR substr(s, j, 1) <> '(' THEN
                    RAISE EXCEPTION 'Błędny algorytm: brak nawiasu po %', tok USING ERRCODE = '22023';
                END IF;
                i := j + 1;
                j := strpos(substr(s, i), ')');
                IF j = 0 THEN
                    RAISE EXCEPTION 'Błędny algorytm: brak nawiasu zamykającego po %', tok USING ERRCODE = '22023';
                END IF;
                rate := upper(replace(btrim(substr(s, i, j - 1)), ',', '.'));
                IF rate !~ '^[0-9A-Z.]*$' THEN
                    RAISE EXCEPTION 'Błędny algorytm: błędna stawka VAT w %', tok USING ERRCODE = '22023';
                END IF;
                Znak := outer_sgn * sgn;
                Funkcja := tok;
                Stawka := CASE WHEN rate = '' THEN '*' ELSE rate END;
                Wartosc := NULL;
                RETURN NEXT;
                i := i + j;
                expect_operand := false;
            ELSIF c = '(' THEN
                stack_sgn := stack_sgn || sgn;
                depth := depth + 1;
                outer_sgn := outer_sgn * sgn;
                sgn := 1;
                unary_ok := true;
                i := i + 1;
            ELSE
                RAISE EXCEPTION 'Błędny algorytm: nieoczekiwany znak "%" w pozycji %', c, i USING ERRCODE = '22023';
            END IF;
        ELSE
            IF c IN ('+', '-') THEN
                sgn := CASE WHEN c = '+' THEN 1 ELSE -1 END;
                expect_operand := true;
                unary_ok := false;
            ELSIF c = ')' AND depth > 0 THEN
                outer_sgn := outer_sgn * stack_sgn[depth];
                stack_sgn := stack_sgn[1:depth - 1];
                depth := depth - 1;
            ELSE
                RAISE EXCEPTION 'Błędny algorytm: nieoczekiwany znak "%" w pozycji %', c, i USING ERRCODE = '22023';
            END IF;
            i := i + 1;
        END IF;
    END LOOP;
    IF expect_operand OR depth > 0 THEN
        RAISE EXCEPTION 'Błędny algorytm: niedokończone wyrażenie' USING ERRCODE = '22023';
    END IF;
END;
$$;

-- The amount of a formula over given amounts: p_Kwoty holds each function's amounts by rate,
-- {"NCS": {"*": all rates, "23": ...}}; an amount missing there is 0.
CREATE OR REPLACE FUNCTION tr_AlgorytmOblicz(p_Algorytm text, p_Kwoty jsonb DEFAULT '{}'::jsonb)
RETURNS numeric
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(sum(t.Znak * coalesce(t.Wartosc, (p_Kwoty -> t.Funkcja ->> t.Stawka)::numeric, 0)), 0)
      FROM tr_AlgorytmTermy(p_Algorytm) t;
$$;

-- Whether a formula reads (the amounts do not matter).
CREATE OR REPLACE FUNCTION tr_AlgorytmPoprawny(p_Algorytm text)
RETURNS boolean
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM count(*) FROM tr_AlgorytmTermy(p_Algorytm);
    RETURN true;
EXCEPTION WHEN invalid_parameter_value THEN
    RETURN false;
END;
$$;
