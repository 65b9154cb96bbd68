-- An item code written by hand beside the automatic numbering of its spans (fn_FormatIndeksuNextIDGrupy). The code is
-- held for its saving transaction under a key of the engine's (sp_ZajmijZamki): a second user saving the same code
-- waits for the first and is then refused in the program's words, never with the server's duplicate key. A code that
-- fills an auto-numbered span holds that series' lock in share, so the numbering, which takes it alone, hands out its
-- next number only after what is typed is saved, and typed codes do not queue on each other. A writer that passes over
-- a code saved already asks for it first, under the code's key (sp_ZamekZapisu 'Indeks'): the refusal comes before any
-- conflict of the insert could pass it over.
--
-- Every look-up here finds one row by its key. The plans are kept for the statement, made from what the server knew
-- of the catalogue when it began: a statement saving thousands of cards into a catalogue the server last counted at a
-- hundred would compare every code with every card saved before it. Reading no table whole, it reads through the
-- keys however many cards the statistics say there are.
CREATE OR REPLACE FUNCTION tr_tblKartOp_Numer()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
SET enable_seqscan = off
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblKartOp');
    IF TG_OP = 'UPDATE' AND (NEW.WK, NEW.Indeks) IS NOT DISTINCT FROM (OLD.WK, OLD.Indeks) THEN
        RETURN NEW;
    END IF;
    IF NOT sp_ZajmijZamki(ARRAY(SELECT z.Klucz FROM Fn_ZakresyIndeksu(NEW.WK, NEW.Indeks) z), true) THEN
        PERFORM sp_ZamekZajety(format('numerację indeksów kartoteki %s', NEW.WK));
    END IF;
    -- The code's own key, as sp_ZamekZapisu works it out for a save that asks for it first.
    IF NOT sp_ZajmijZamki(ARRAY[(x'4B4B'::bigint << 48)
                                | (hashtext(NEW.WK || '/' || upper(NEW.Indeks::text))::bigint & x'FFFFFFFF'::bigint)],
                          false) THEN
        PERFORM sp_ZamekZajety(format('indeks %s kartoteki %s', NEW.Indeks, NEW.WK));
    END IF;
    IF EXISTS (SELECT 1 FROM public.tblKartOp k WHERE k.WK = NEW.WK AND k.Indeks = NEW.Indeks) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV426',
            MESSAGE = format('W kartotece %s jest już indeks %s.', NEW.WK, NEW.Indeks);
    END IF;
    RETURN NEW;
END;
$$;

ALTER FUNCTION tr_tblKartOp_Numer() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tr_tblKartOp_Numer
    BEFORE INSERT OR UPDATE OF WK, Indeks ON tblKartOp
    FOR EACH ROW EXECUTE FUNCTION tr_tblKartOp_Numer();

-- An item code that leaves an auto-numbered series (its item deleted, or its code or card file changed): the series
-- remembers its number, and the numbering never proposes it again (fn_FormatIndeksuNextIDGrupy), so no new item takes
-- over what the rows keeping the old one by its code hold. The item leaves under the series' lock, in share as a save
-- into the span takes it, so a proposal waits for it and then sees the number remembered.
CREATE OR REPLACE FUNCTION tr_tblKartOp_NumerOpuszczony()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblKartOp');
    IF TG_OP = 'UPDATE' AND (NEW.WK, NEW.Indeks) IS NOT DISTINCT FROM (OLD.WK, OLD.Indeks) THEN
        RETURN NULL;
    END IF;
    IF NOT sp_ZajmijZamki(ARRAY(SELECT z.Klucz FROM Fn_ZakresyIndeksu(OLD.WK, OLD.Indeks) z), true) THEN
        PERFORM sp_ZamekZajety(format('numerację indeksów kartoteki %s', OLD.WK));
    END IF;
    INSERT INTO public.toolNumeryOpuszczone (WK, Pozycja, Dlugosc, Prefiks, Nr)
    SELECT OLD.WK, z.Pozycja, length(z.Gora::text), z.Prefiks, z.Nr
      FROM Fn_ZakresyIndeksu(OLD.WK, OLD.Indeks) z
    ON CONFLICT DO NOTHING;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tr_tblKartOp_NumerOpuszczony() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tr_tblKartOp_NumerOpuszczony
    AFTER DELETE OR UPDATE OF WK, Indeks ON tblKartOp
    FOR EACH ROW EXECUTE FUNCTION tr_tblKartOp_NumerOpuszczony();
