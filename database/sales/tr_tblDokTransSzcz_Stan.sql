-- The kept states of sales documents (tblDokTransStan, tblDokSprzedazyStan): every change of what they count goes
-- through these triggers, as additions under the kept row's lock, so concurrent writers each add their own part to
-- the latest value instead of recounting from what their snapshot shows.
--
-- Lines reach a sales document through their stock document's binding. A line writer first adds to its stock
-- document's kept row (taking its lock) and only then reads the binding from that row; a change of the binding
-- first locks the same row and then moves the counts it holds. Whichever comes second sees what the first did, so a
-- line written while its document is being bound or unbound is counted on the right sales document.

-- Lines deleted: one addition per stock document of the statement (inserted lines are added to by
-- tblDokTransSzcz_PoDodaniu).
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Stan()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_znak integer := CASE WHEN TG_OP = 'DELETE' THEN -1 ELSE 1 END;
    v_sprz citext;
    r record;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTransSzcz');
    FOR r IN SELECT z.UID_MainTab AS dok, count(*)::integer AS poz,
                    count(*) FILTER (WHERE z.Zatwierdzone)::integer AS zatw,
                    count(*) FILTER (WHERE coalesce(z.DrukarkaFiskalna, false))::integer AS fisk
               FROM zmienione z GROUP BY z.UID_MainTab ORDER BY 1
    LOOP
        -- The binding as the addition's lock found it: the sales document is counted again only when there is one.
        SELECT d.o_Sprzedaz INTO v_sprz
          FROM sp_StanDokTransDodaj(r.dok, v_znak * r.poz, v_znak * r.zatw, v_znak * r.fisk) d;
        IF v_sprz IS NOT NULL THEN
            PERFORM sp_StanDokSprzOpis(v_sprz);
        END IF;
    END LOOP;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokTransSzcz_Stan() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_StanUsuniete
    AFTER DELETE ON tblDokTransSzcz REFERENCING OLD TABLE AS zmienione
    FOR EACH STATEMENT EXECUTE FUNCTION tblDokTransSzcz_Stan();

-- A line approved, fiscalised or moved to another document. A line only carried along with its re-keyed document
-- (whose old key no longer exists) keeps its place in the document's kept row, which moves with the document.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_StanZmiana()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_zo integer := OLD.Zatwierdzone::integer;
    v_zn integer := NEW.Zatwierdzone::integer;
    v_fo integer := coalesce(OLD.DrukarkaFiskalna, false)::integer;
    v_fn integer := coalesce(NEW.DrukarkaFiskalna, false)::integer;
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTransSzcz');
    IF OLD.UID_MainTab IS DISTINCT FROM NEW.UID_MainTab THEN
        IF NOT EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID = OLD.UID_MainTab) THEN
            RETURN NULL;
        END IF;
        PERFORM sp_StanDokTransDodaj(OLD.UID_MainTab, -1, -v_zo, -v_fo);
        PERFORM sp_StanDokTransDodaj(NEW.UID_MainTab, 1, v_zn, v_fn);
    ELSE
        PERFORM sp_StanDokTransDodaj(NEW.UID_MainTab, 0, v_zn - v_zo, v_fn - v_fo);
    END IF;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokTransSzcz_StanZmiana() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_StanZmiana
    AFTER UPDATE ON tblDokTransSzcz FOR EACH ROW
    WHEN (OLD.Zatwierdzone IS DISTINCT FROM NEW.Zatwierdzone
          OR coalesce(OLD.DrukarkaFiskalna, false) IS DISTINCT FROM coalesce(NEW.DrukarkaFiskalna, false)
          OR OLD.UID_MainTab IS DISTINCT FROM NEW.UID_MainTab)
    EXECUTE FUNCTION tblDokTransSzcz_StanZmiana();

-- A line's value changed (quantity, prices, discount, rate, sign, item) or the line moved to another document: the
-- amount due of the sales documents concerned is reckoned again.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_StanKwota()
RETURNS trigger
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzTabeleWyzwalacza(TG_RELID, 'public.tblDokTransSzcz');
    PERFORM sp_StanDokTransOpis(NEW.UID_MainTab);
    IF OLD.UID_MainTab IS DISTINCT FROM NEW.UID_MainTab THEN
        PERFORM sp_StanDokTransOpis(OLD.UID_MainTab);
    END IF;
    RETURN NULL;
END;
$$;

ALTER FUNCTION tblDokTransSzcz_StanKwota() OWNER TO kalvero_silnik;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_StanKwota
    AFTER UPDATE ON tblDokTransSzcz FOR EACH ROW
    WHEN ((OLD.IloscBrutto, OLD.Cena, OLD.CenaBrutto, OLD.UpustProcent, OLD.VAT, OLD.WskaznikZmiany, OLD.WK,
           OLD.Indeks, OLD.UID_MainTab) IS DISTINCT FROM
          (NEW.IloscBrutto, NEW.Cena, NEW.CenaBrutto, NEW.UpustProcent, NEW.VAT, NEW.WskaznikZmiany, NEW.WK,
           NEW.Indeks, NEW.UID_MainTab))
    EXECUTE FUNCTION tblDokTransSzcz_StanKwota();
