-- Why the database would refuse p_Wartosc (as text, the way a bound value reaches it) in the column p_Kolumna of the
-- table p_Tabela by a rule of that column alone, in the words a window shows after the field's caption; NULL when the
-- column takes it. The rules are the column's own CHECK constraints and the guard of values (tr_SprawdzWartosci) for
-- its kind; a rule that reads other columns of the row, and text that is no value of the column's type, are left to
-- the save. A window asks it as a value is typed, so that the refusal is told at once, naming the field, and the
-- typed text stays to be corrected.
CREATE OR REPLACE FUNCTION Fn_OdmowaWartosci(p_Tabela regclass, p_Kolumna text, p_Wartosc text)
RETURNS text
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_kolumna pg_attribute%ROWTYPE;
    v_rodzaj text;
    v_warunek text;
    v_spelniony boolean;
BEGIN
    SELECT a.* INTO v_kolumna
      FROM pg_attribute a
     WHERE a.attrelid = p_Tabela AND a.attname = lower(p_Kolumna) AND a.attnum > 0 AND NOT a.attisdropped;
    IF NOT FOUND OR p_Wartosc IS NULL THEN
        RETURN NULL;
    END IF;
    -- The guard's kind of the column, from the arguments its trigger was given ('L:ilosc', ...), which the escape
    -- form parts by "\000".
    SELECT left(g.arg, 1) INTO v_rodzaj
      FROM pg_trigger t
     CROSS JOIN LATERAL unnest(string_to_array(encode(t.tgargs, 'escape'), chr(92) || '000')) AS g(arg)
     WHERE t.tgrelid = p_Tabela AND t.tgname = '_sprawdzwartosci' AND substr(g.arg, 3) = v_kolumna.attname::text;
    IF v_rodzaj IS NOT NULL THEN
        BEGIN
            PERFORM Fn_SprawdzWartoscKolumny(v_rodzaj, p_Wartosc, '', NULL);
        EXCEPTION
            WHEN SQLSTATE 'KV054' OR SQLSTATE '22007' THEN
                RETURN regexp_replace(SQLERRM, '^: ', '');
            WHEN data_exception THEN
                RETURN NULL; -- no value of the type: the window reads it itself
        END;
    END IF;
    FOR v_warunek IN
        SELECT pg_get_expr(k.conbin, k.conrelid)
          FROM pg_constraint k
         WHERE k.conrelid = p_Tabela AND k.contype = 'c' AND k.conkey = ARRAY[v_kolumna.attnum]
         ORDER BY k.conname
    LOOP
        BEGIN
            -- The constraint's own expression from the catalogue, over the one column it reads; the value is bound.
            EXECUTE format('SELECT (%s) IS NOT FALSE FROM (SELECT CAST($1 AS %s) AS %I) AS w', v_warunek,
                           format_type(v_kolumna.atttypid, v_kolumna.atttypmod), v_kolumna.attname)
               INTO v_spelniony USING p_Wartosc;
        EXCEPTION
            WHEN data_exception THEN
                RETURN NULL;
        END;
        IF NOT v_spelniony THEN
            RETURN format('"%s" nie jest dozwoloną wartością tego pola',
                          CASE WHEN v_kolumna.atttypid IN ('numeric'::regtype, 'float4'::regtype, 'float8'::regtype)
                               THEN replace(p_Wartosc, '.', ',') ELSE p_Wartosc END);
        END IF;
    END LOOP;
    RETURN NULL;
END;
$$;
