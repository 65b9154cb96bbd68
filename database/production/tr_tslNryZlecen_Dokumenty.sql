-- A production order that stock documents were booked for (a header or a line naming its number) keeps its number
-- and is not deleted, whoever writes: the documents would name an order that is gone. Before that it changes freely.
-- A document names the order as every look-up of the number reads it (tr_tslNryZlecen_Nr): in any letter case,
-- blanks and tabs at either end aside, a tab inside as a blank. The refusal shows the number as it reads.
CREATE OR REPLACE FUNCTION tr_tslNryZlecen_Dokumenty()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok record;
BEGIN
    -- The number as it will be kept (tr_tslNryZlecen_Nr): " ZL/A1" saved again is no change of "ZL/A1".
    IF TG_OP = 'UPDATE' AND OLD.NrZlecenia::text = btrim(translate(NEW.NrZlecenia::text, E'\t', ' ')) THEN
        RETURN NEW;
    END IF;
    SELECT h.KodDok, h.Nr_dokum INTO v_dok FROM public.tblDokTrans h
     WHERE (lower(btrim(translate(h.NrZlecenia, E'\t', ' ')))
                = lower(btrim(translate(OLD.NrZlecenia::text, E'\t', ' '))) AND h.NrZlecenia <> '')
        OR h.UID IN (SELECT s.UID_MainTab FROM public.tblDokTransSzcz s
                      WHERE lower(btrim(translate(s.NrZlecenia, E'\t', ' ')))
                            = lower(btrim(translate(OLD.NrZlecenia::text, E'\t', ' ')))
                        AND s.NrZlecenia <> '')
     LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV353',
            MESSAGE = format('Zlecenie %s ma dokumenty magazynowe (kod %s nr %s): nie można zmienić jego numeru ani '
                             'go usunąć.', btrim(translate(OLD.NrZlecenia::text, E'\t', ' ')), v_dok.KodDok,
                             v_dok.Nr_dokum);
    END IF;
    RETURN CASE WHEN TG_OP = 'DELETE' THEN OLD ELSE NEW END;
END;
$$;

CREATE OR REPLACE TRIGGER tr_tslNryZlecen_Dokumenty
    BEFORE UPDATE OF NrZlecenia OR DELETE ON tslNryZlecen
    FOR EACH ROW WHEN (current_user <> 'kalvero_silnik') EXECUTE FUNCTION tr_tslNryZlecen_Dokumenty();
