-- The mark of what was sent to the accounting program (TransmisjaFK of documents, payments and purchase payments) is
-- set only by the transfer's closing routines, which run as the engine's role and check the transfer's own right: a
-- forged mark keeps a document from being sent, a cleared one sends it twice. A server administrator may mend it.
CREATE OR REPLACE FUNCTION tr_TransmisjaFK_Znacznik()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF current_user <> 'kalvero_silnik' AND NOT Fn_IsSysAdmin() THEN
        RAISE EXCEPTION USING ERRCODE = '42501',
            MESSAGE = 'Znacznik transmisji do systemu FK zmienia tylko transmisja.',
            DETAIL = format('Tabela %s, wiersz %s.', TG_TABLE_NAME, NEW.UID);
    END IF;
    RETURN NEW;
END;
$$;

DO $$
DECLARE
    v_tabela text;
BEGIN
    FOREACH v_tabela IN ARRAY ARRAY['tblDokTrans', 'tblWplatySzcz', 'tblRejZakupuWplaty'] LOOP
        -- The closing routines' own marks (a year's documents in one statement) call nothing row by row.
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_TransmisjaFK_Znacznik BEFORE UPDATE OF TransmisjaFK ON %s '
                       'FOR EACH ROW WHEN (OLD.TransmisjaFK IS DISTINCT FROM NEW.TransmisjaFK '
                       'AND current_user <> ''kalvero_silnik'') '
                       'EXECUTE FUNCTION tr_TransmisjaFK_Znacznik()', v_tabela);
        EXECUTE format('CREATE OR REPLACE TRIGGER tr_TransmisjaFK_ZnacznikNowy BEFORE INSERT ON %s '
                       'FOR EACH ROW WHEN (NEW.TransmisjaFK IS NOT NULL) '
                       'EXECUTE FUNCTION tr_TransmisjaFK_Znacznik()', v_tabela);
    END LOOP;
END;
$$;
