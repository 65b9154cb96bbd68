-- Numbers of orders and own orders. An order stored without a number gets the next one of its table's numbering (the
-- sequence the column owns, which the administrator's new start moves), stepping over numbers taken. An order saved
-- under a number of its own (a copy, an import, a hand at a prompt) keeps it when it is free and moves the numbering
-- past it before it is stored, so the next order numbered does not run into it.
--
-- A number typed at the top of the range leaves the numbering nothing after it; it must not stop everybody else's
-- orders, so the numbering then goes on from the last number it gave itself (toolNumeracjaZam.OstatniAuto), stepping
-- over the numbers held and those ahead of it that left the table meanwhile (Pominiete).
--
-- Every number of a table is given under the lock of its row in toolNumeracjaZam, held by the saving transaction
-- until it ends: a typed number and a drawn one never meet at the primary key, and each saver sees the orders its
-- predecessor committed.
CREATE OR REPLACE FUNCTION tr_Zamowienia_Nr()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_tabela text;
    v_seq regclass;
    v_zam record;
    v_last bigint;
    v_max bigint;
    v_nr bigint;
    v_zajety boolean;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblZamowienia', 'public.tblZamowieniaWlasne');
    v_tabela := CASE WHEN TG_RELID = 'public.tblZamowienia'::regclass THEN 'tblzamowienia'
                     ELSE 'tblzamowieniawlasne' END;
    v_seq := ('public.' || v_tabela || '_nr_seq')::regclass;
    IF TG_OP = 'UPDATE' AND NEW.Nr IS NOT DISTINCT FROM OLD.Nr THEN
        RETURN NEW;
    END IF;
    IF TG_OP = 'DELETE'
       AND OLD.Nr <= (SELECT z.OstatniAuto FROM public.toolNumeracjaZam z WHERE z.Tabela = v_tabela) THEN
        RETURN OLD; -- a number the numbering has passed itself is never given again anyway
    END IF;
    SELECT z.OstatniAuto, z.Pominiete INTO v_zam FROM public.toolNumeracjaZam z WHERE z.Tabela = v_tabela FOR UPDATE;
    -- Read under the lock: the previous holder may have drawn numbers.
    EXECUTE format('SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 END FROM %s', v_seq)
       INTO v_last;
    SELECT s.seqmax INTO v_max FROM pg_sequence s WHERE s.seqrelid = v_seq;

    IF TG_OP <> 'INSERT' AND OLD.Nr > v_zam.OstatniAuto AND NOT OLD.Nr = ANY (v_zam.Pominiete) THEN
        UPDATE public.toolNumeracjaZam SET Pominiete = Pominiete || OLD.Nr WHERE Tabela = v_tabela;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;

    IF NEW.Nr IS NULL THEN
        LOOP
            IF v_last < v_max THEN
                v_nr := nextval(v_seq);
                v_last := v_nr;
                EXECUTE format('SELECT EXISTS (SELECT 1 FROM public.%I z WHERE z.Nr = $1)', v_tabela)
                   INTO v_zajety USING v_nr;
                EXIT WHEN NOT v_zajety;
            ELSE
                EXECUTE format('SELECT min(c.n) FROM (SELECT $1 AS n UNION ALL '
                               'SELECT z.Nr::bigint + 1 FROM public.%I z WHERE z.Nr >= $1 UNION ALL '
                               'SELECT p::bigint + 1 FROM unnest($2) p WHERE p >= $1) c '
                               'WHERE NOT c.n = ANY ($2) AND NOT EXISTS (SELECT 1 FROM public.%I z WHERE z.Nr = c.n)',
                               v_tabela, v_tabela)
                   INTO v_nr USING v_zam.OstatniAuto::bigint + 1, v_zam.Pominiete;
                IF v_nr IS NULL OR v_nr > v_max THEN
                    RAISE EXCEPTION USING ERRCODE = 'KV030',
                        MESSAGE = format('Wyczerpano numery ID zamówień (ostatni: %s).', v_zam.OstatniAuto);
                END IF;
                EXIT;
            END IF;
        END LOOP;
        NEW.Nr := v_nr;
        UPDATE public.toolNumeracjaZam SET OstatniAuto = v_nr, Pominiete = ARRAY(SELECT p FROM unnest(Pominiete) p
                                                                                  WHERE p > v_nr)
         WHERE Tabela = v_tabela;
    ELSE
        EXECUTE format('SELECT EXISTS (SELECT 1 FROM public.%I z WHERE z.Nr = $1 AND z.UID <> $2)', v_tabela)
           INTO v_zajety USING NEW.Nr, NEW.UID;
        IF v_zajety THEN
            RAISE EXCEPTION USING ERRCODE = 'KV030',
                MESSAGE = format('Numer zamówienia %s jest już nadany innemu zamówieniu.', NEW.Nr);
        END IF;
        IF NEW.Nr > v_last THEN
            PERFORM setval(v_seq, NEW.Nr, true);
        END IF;
    END IF;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tr_Zamowienia_Nr() OWNER TO kalvero_silnik;

DROP TRIGGER IF EXISTS tr_Zamowienia_NrZmieniony ON tblZamowienia;
DROP TRIGGER IF EXISTS tr_Zamowienia_NrZmieniony ON tblZamowieniaWlasne;
DROP TRIGGER IF EXISTS tr_Zamowienia_NrWyczerpane ON tblZamowienia;
DROP TRIGGER IF EXISTS tr_Zamowienia_NrWyczerpane ON tblZamowieniaWlasne;
DROP FUNCTION IF EXISTS tr_Zamowienia_NrWyczerpane();

DO $$
DECLARE
    v_tabela text;
BEGIN
    FOREACH v_tabela IN ARRAY ARRAY['tblZamowienia', 'tblZamowieniaWlasne'] LOOP
        EXECUTE format('DROP TRIGGER IF EXISTS tr_Zamowienia_Nr ON %s', v_tabela);
        EXECUTE format('CREATE TRIGGER tr_Zamowienia_Nr BEFORE INSERT OR DELETE OR UPDATE OF Nr ON %s '
                       'FOR EACH ROW EXECUTE FUNCTION tr_Zamowienia_Nr()', v_tabela);
    END LOOP;
END;
$$;
