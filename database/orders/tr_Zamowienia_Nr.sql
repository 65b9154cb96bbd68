-- Numbers of orders and own orders. An order stored without a number gets the next one of its table's numbering (the
-- sequence the column owns, which the administrator's new start moves), stepping over numbers taken. An order saved
-- under a number of its own (a copy, an import, a hand at a prompt) keeps it when it is free and moves the numbering
-- past it before it is stored, so the next order numbered does not run into it.
--
-- A number typed at the top of the range leaves the numbering nothing after it; it must not stop everybody else's
-- orders, so the numbering then goes on from where it stood before that number moved it (toolNumeracjaZam.
-- OstatniAuto), stepping over the numbers held and those ahead of it that left the table meanwhile (Pominiete).
--
-- The table's row in toolNumeracjaZam orders the savers: a drawn number is taken with the row in share, so orders
-- are numbered side by side, while a typed number (and a number found after the top) takes it alone, held by the
-- saving transaction until it ends. A drawn number and a typed one therefore never meet at the primary key: each
-- waits for the other and then sees its order.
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
    IF TG_OP = 'UPDATE' AND NEW.Nr IS NOT DISTINCT FROM OLD.Nr THEN
        RETURN NEW;
    END IF;
    v_seq := ('public.' || v_tabela || '_nr_seq')::regclass;
    SELECT s.seqmax INTO v_max FROM pg_sequence s WHERE s.seqrelid = v_seq;
    EXECUTE format('SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 END FROM %s', v_seq) INTO v_last;

    IF TG_OP <> 'INSERT' AND v_last >= v_max THEN
        -- At the top, a number ahead of where the numbering goes on from is kept aside when it leaves.
        SELECT z.OstatniAuto, z.Pominiete INTO v_zam FROM public.toolNumeracjaZam z
         WHERE z.Tabela = v_tabela FOR UPDATE;
        IF OLD.Nr > v_zam.OstatniAuto AND NOT OLD.Nr = ANY (v_zam.Pominiete) THEN
            UPDATE public.toolNumeracjaZam SET Pominiete = Pominiete || OLD.Nr WHERE Tabela = v_tabela;
        END IF;
    END IF;
    IF TG_OP = 'DELETE' THEN
        RETURN OLD;
    END IF;

    IF NEW.Nr IS NULL AND v_last < v_max THEN
        PERFORM 1 FROM public.toolNumeracjaZam z WHERE z.Tabela = v_tabela FOR SHARE;
        LOOP
            EXECUTE format('SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 END FROM %s', v_seq)
               INTO v_last;
            EXIT WHEN v_last >= v_max;
            v_nr := nextval(v_seq);
            EXECUTE format('SELECT EXISTS (SELECT 1 FROM public.%I z WHERE z.Nr = $1)', v_tabela)
               INTO v_zajety USING v_nr;
            IF NOT v_zajety THEN
                NEW.Nr := v_nr;
                RETURN NEW;
            END IF;
        END LOOP;
    END IF;

    SELECT z.OstatniAuto, z.Pominiete INTO v_zam FROM public.toolNumeracjaZam z WHERE z.Tabela = v_tabela FOR UPDATE;
    -- Read again under the lock: a saver before may have moved the numbering.
    EXECUTE format('SELECT CASE WHEN is_called THEN last_value ELSE last_value - 1 END FROM %s', v_seq) INTO v_last;
    IF NEW.Nr IS NULL THEN
        EXECUTE format('SELECT min(c.n) FROM (SELECT $1 AS n UNION ALL '
                       'SELECT z.Nr::bigint + 1 FROM public.%I z WHERE z.Nr >= $1 UNION ALL '
                       'SELECT p::bigint + 1 FROM unnest($2) p WHERE p >= $1) c '
                       'WHERE NOT c.n = ANY ($2) AND NOT EXISTS (SELECT 1 FROM public.%I z WHERE z.Nr = c.n)',
                       v_tabela, v_tabela)
           INTO v_nr USING v_zam.OstatniAuto::bigint + 1, v_zam.Pominiete;
        IF v_nr IS NULL OR v_nr > v_max THEN
            RAISE EXCEPTION USING ERRCODE = 'KV030',
                MESSAGE = format('Wyczerpano numery ID zamówień (ostatni: %s).', v_last);
        END IF;
        NEW.Nr := v_nr;
        UPDATE public.toolNumeracjaZam
           SET OstatniAuto = v_nr, Pominiete = ARRAY(SELECT p FROM unnest(Pominiete) p WHERE p > v_nr)
         WHERE Tabela = v_tabela;
        RETURN NEW;
    END IF;

    EXECUTE format('SELECT EXISTS (SELECT 1 FROM public.%I z WHERE z.Nr = $1 AND z.UID <> $2)', v_tabela)
       INTO v_zajety USING NEW.Nr, NEW.UID;
    IF v_zajety THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030',
            MESSAGE = format('Numer zamówienia %s jest już nadany innemu zamówieniu.', NEW.Nr);
    END IF;
    IF NEW.Nr >= v_max AND v_last < v_max THEN
        -- Where the numbering stood stays where it goes on from, now that this number leaves it nothing. Only then:
        -- the row written for every typed number would grow by a version a row in a transaction saving many (an
        -- import, a copy), each found by walking the ones before it.
        UPDATE public.toolNumeracjaZam SET OstatniAuto = greatest(OstatniAuto, v_last),
                                          Pominiete = ARRAY(SELECT p FROM unnest(Pominiete) p WHERE p > v_last)
         WHERE Tabela = v_tabela;
    END IF;
    IF NEW.Nr > v_last THEN
        PERFORM setval(v_seq, NEW.Nr, true);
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
