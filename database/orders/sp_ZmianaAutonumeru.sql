-- The order numbers' identity: the last number given out in one of the order tables (a fixed list), and a new
-- starting number for it, which only a server administrator may set and which must lie above the last number as it
-- stands at the moment of the change (new saves of the table wait meanwhile). The next order gets the new number + 1.
CREATE OR REPLACE FUNCTION Fn_OstatniNumerZam(p_Tabela text)
RETURNS bigint
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_seq text;
    v_last bigint;
BEGIN
    IF lower(coalesce(p_Tabela, '')) NOT IN ('tblzamowienia', 'tblzamowieniawlasne')
       OR to_regclass(lower(p_Tabela)) IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nieznana tabela zamówień.';
    END IF;
    v_seq := pg_get_serial_sequence(lower(p_Tabela), 'nr');
    EXECUTE format('SELECT CASE WHEN is_called THEN last_value ELSE 0 END FROM %s', v_seq) INTO v_last;
    RETURN greatest(coalesce(v_last, 0),
                    coalesce((SELECT max(z.Nr) FROM tblZamowienia z WHERE lower(p_Tabela) = 'tblzamowienia'), 0),
                    coalesce((SELECT max(z.Nr) FROM tblZamowieniaWlasne z
                               WHERE lower(p_Tabela) = 'tblzamowieniawlasne'), 0));
END;
$$;

CREATE OR REPLACE FUNCTION sp_ZmianaAutonumeru(p_Tabela text, p_Nowy bigint)
RETURNS bigint
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_last bigint;
    v_max bigint;
BEGIN
    IF NOT Fn_IsSysAdmin() THEN
        RAISE EXCEPTION USING ERRCODE = '42501',
            MESSAGE = 'Tylko użytkownik o uprawnieniach administratora może wykonać tą operację.';
    END IF;
    PERFORM sp_PrawoZapisu('tblZamowienia');
    PERFORM Fn_OstatniNumerZam(p_Tabela);
    EXECUTE format('LOCK TABLE %I IN SHARE ROW EXCLUSIVE MODE', lower(p_Tabela));
    v_last := Fn_OstatniNumerZam(p_Tabela);
    IF p_Nowy IS NULL OR p_Nowy <= v_last THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Zbyt mały nowy numer ID';
    END IF;
    -- The order numbers are integers: a start beyond them would leave no number to give.
    SELECT s.seqmax INTO v_max FROM pg_sequence s
     WHERE s.seqrelid = pg_get_serial_sequence(lower(p_Tabela), 'nr')::regclass;
    IF p_Nowy >= v_max THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030',
            MESSAGE = format('Zbyt duży nowy numer ID (największy możliwy: %s)', v_max - 1);
    END IF;
    PERFORM setval(pg_get_serial_sequence(lower(p_Tabela), 'nr'), p_Nowy, true);
    -- The new start is where the numbering goes on from, also once a number typed at the top has left it nothing.
    UPDATE toolNumeracjaZam SET OstatniAuto = p_Nowy, Pominiete = ARRAY(SELECT p FROM unnest(Pominiete) p
                                                                         WHERE p > p_Nowy)
     WHERE Tabela = lower(p_Tabela);
    RETURN p_Nowy;
END;
$$;
