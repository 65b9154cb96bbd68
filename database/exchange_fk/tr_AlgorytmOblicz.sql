-- The amount of a posting formula: numbers, the thirteen amount functions (each with an optional VAT rate in its
-- parentheses: NCS(23) is the net sale value of the lines at 23 %), "+", "-" and parentheses. The formula is read
-- here, never run as SQL. p_Kwoty holds each function's amounts by rate: {"NCS": {"*": all rates, "23": ...}}; an
-- amount missing there is 0. A formula that does not read raises 'Błędny algorytm'.
CREATE OR REPLACE FUNCTION tr_AlgorytmOblicz(p_Algorytm text, p_Kwoty jsonb DEFAULT '{}'::jsonb)
RETURNS numeric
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
    val numeric;
    acc numeric := 0;
    sgn integer := 1;
    expect_operand boolean := true;
    unary_ok boolean := true;
    stack_acc numeric[] := '{}';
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
            ELSIF c ~ '[0-9]' THEN
                j := i;
                WHILE j <= n AND substr(s, j, 1) ~ '[0-9]' LOOP j := j + 1; END LOOP;
                IF j <= n AND substr(s, j, 1) IN ('.', ',') THEN
                    j := j + 1;
                    IF j > n OR substr(s, j, 1) !~ '[0-9]' THEN
                        RAISE EXCEPTION 'Błędny algorytm: niepełna liczba w pozycji %', i USING ERRCODE = '22023';
                    END IF;
                    WHILE j <= n AND substr(s, j, 1) ~ '[0-9]' LOOP j := j + 1; END LOOP;
                END IF;
                val := replace(substr(s, i, j - i), ',', '.')::numeric;
                acc := acc + sgn * val;
                i := j;
                expect_operand := false;
            ELSIF c ~ '[A-Za-z]' THEN
                j := i;
                WHILE j <= n AND substr(s, j, 1) ~ '[A-Za-z]' LOOP j := j + 1; END LOOP;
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
                IF rate = '' THEN rate := '*'; END IF;
                val := coalesce((p_Kwoty -> tok ->> rate)::numeric, 0);
                acc := acc + sgn * val;
                i := i + j;
                expect_operand := false;
            ELSIF c = '(' THEN
                stack_acc := stack_acc || acc;
                stack_sgn := stack_sgn || sgn;
                depth := depth + 1;
                acc := 0;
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
                acc := stack_acc[depth] + stack_sgn[depth] * acc;
                stack_acc := stack_acc[1:depth - 1];
                stack_sgn := stack_sgn[1:depth - 1];
                depth := depth - 1;
                sgn := 1;
            ELSE
                RAISE EXCEPTION 'Błędny algorytm: nieoczekiwany znak "%" w pozycji %', c, i USING ERRCODE = '22023';
            END IF;
            i := i + 1;
        END IF;
    END LOOP;
    IF expect_operand OR depth > 0 THEN
        RAISE EXCEPTION 'Błędny algorytm: niedokończone wyrażenie' USING ERRCODE = '22023';
    END IF;
    RETURN acc;
END;
$$;

-- Whether a formula reads (the amounts do not matter).
CREATE OR REPLACE FUNCTION tr_AlgorytmPoprawny(p_Algorytm text)
RETURNS boolean
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM tr_AlgorytmOblicz(p_Algorytm, '{}'::jsonb);
    RETURN true;
EXCEPTION WHEN invalid_parameter_value THEN
    RETURN false;
END;
$$;
