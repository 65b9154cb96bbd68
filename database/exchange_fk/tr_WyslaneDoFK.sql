-- What the accounting transfer has sent stays as it was sent while it carries its mark (TransmisjaFK): a clerk
-- changes nothing of it but the columns that say nothing of what was sent (the trigger's arguments after the first:
-- its audit columns, and the marks the documents' later life sets), deletes none of it and adds nothing below it, and
-- neither sets nor clears a mark; the transfer's closing routines set the marks as the engine's role, and a server
-- administrator may still correct what was sent. What is sent, by the first argument:
-- 'W' the row itself carries the mark (a stock document, a payment's line, a purchase entry's payment), 'D' a line of
-- a stock document that carries it, 'P' a payment with a line that carries it, 'R' a purchase entry (or its VAT
-- line) with a payment that carries it.
-- Refuses a change of what was sent to the accounting program, in the words every writer meets, whichever trigger or
-- routine finds it: the row named by its table and key.
CREATE OR REPLACE FUNCTION sp_WyslanyOdmowa(p_Tabela text, p_UID text)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'KV351',
        MESSAGE = 'Dokument został przesłany do programu finansowo-księgowego: nie można go zmieniać ani usuwać.',
        DETAIL = format('%s %s.', p_Tabela, p_UID);
END;
$$;

CREATE OR REPLACE FUNCTION tr_WyslaneDoFK()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_stary jsonb;
    v_nowy jsonb;
    v_wolne text[] := TG_ARGV[1:];
    v_wyslany boolean;
BEGIN
    IF NOT Fn_ZapisSprawdzany(TG_RELID) OR Fn_IsSysAdmin() THEN
        RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
    END IF;
    -- The rows as documents only for the writers checked: a stock line is wide, and every line written comes here.
    v_stary := CASE WHEN TG_OP <> 'INSERT' THEN to_jsonb(OLD) END;
    v_nowy := CASE WHEN TG_OP <> 'DELETE' THEN to_jsonb(NEW) END;
    -- A change of the audit columns alone changes nothing that was sent.
    IF TG_OP = 'UPDATE' AND (v_stary - v_wolne) = (v_nowy - v_wolne) THEN
        RETURN NEW;
    END IF;
    v_wyslany := CASE TG_ARGV[0]
        WHEN 'W' THEN v_stary ->> 'transmisjafk' IS NOT NULL
                      OR (v_nowy ->> 'transmisjafk') IS DISTINCT FROM (v_stary ->> 'transmisjafk')
        WHEN 'D' THEN EXISTS (SELECT 1 FROM public.tblDokTrans h
                               WHERE h.UID IN ((v_stary ->> 'uid_maintab')::citext, (v_nowy ->> 'uid_maintab')::citext)
                                 AND h.TransmisjaFK IS NOT NULL)
        WHEN 'P' THEN EXISTS (SELECT 1 FROM public.tblWplatySzcz s
                               WHERE s.UID_MainTab = (v_stary ->> 'uid')::citext AND s.TransmisjaFK IS NOT NULL)
        WHEN 'R' THEN EXISTS (SELECT 1 FROM public.tblRejZakupuWplaty w
                               WHERE w.MainUID IN ((CASE WHEN TG_TABLE_NAME = 'tblrejzakupu'
                                                         THEN v_stary ->> 'uid' END)::citext,
                                                   (v_stary ->> 'mainuid')::citext, (v_nowy ->> 'mainuid')::citext)
                                 AND w.TransmisjaFK IS NOT NULL)
        END;
    IF v_wyslany THEN
        PERFORM sp_WyslanyOdmowa(TG_TABLE_NAME, coalesce(v_stary ->> 'uid', v_nowy ->> 'uid'));
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END;
$$;

DO $$
DECLARE
    r record;
BEGIN
    -- Besides the audit columns, a sent stock document may still be invoiced (bound to its sales document) and its
    -- lines approved or fiscalised with the invoice: neither changes what was sent.
    -- Inserted and deleted lines of stock documents are asked once a statement (tblDokTransSzcz_ZapisujacyDodane,
    -- tr_WyslaneDoFK_Pozycje).
    FOR r IN SELECT * FROM (VALUES
                ('tblDokTrans', 'W', '{uid_doksprzedazy}'::text[], 'INSERT OR UPDATE OR DELETE'),
                ('tblWplatySzcz', 'W', '{}', 'INSERT OR UPDATE OR DELETE'),
                ('tblRejZakupuWplaty', 'W', '{}', 'INSERT OR UPDATE OR DELETE'),
                ('tblDokTransSzcz', 'D', '{zatwierdzone,drukarkafiskalna}', 'UPDATE'),
                ('tblWplaty', 'P', '{}', 'INSERT OR UPDATE OR DELETE'),
                ('tblRejZakupu', 'R', '{}', 'INSERT OR UPDATE OR DELETE'),
                ('tblRejZakupuSzcz', 'R', '{}', 'INSERT OR UPDATE OR DELETE')) AS t(tabela, rodzaj, wolne, zdarzenia)
    LOOP
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_WyslaneDoFK BEFORE %s ON public.%s '
                       'FOR EACH ROW WHEN (current_user <> ''kalvero_silnik'') '
                       'EXECUTE FUNCTION tr_WyslaneDoFK(%s)', r.zdarzenia, r.tabela,
                       (SELECT string_agg(quote_literal(a), ', ')
                          FROM unnest(ARRAY[r.rodzaj, 'aktualizacja', 'uzytkownik', 'idbazy'] || r.wolne) a));
    END LOOP;
END;
$$;
