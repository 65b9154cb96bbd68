-- Adds lines of a production order's materials to a stock document: p_Linie is a JSON array of {WK, Indeks, Ilosc,
-- Rozchod} in the order to write them (Rozchod, when given, is what the caller was offered to issue). One ordinary
-- insert, as the stock engine's line writer makes it (the line triggers check the lines and queue them for booking),
-- with the order number on the lines (and on the header when the order number is kept there and the header has
-- none). The price is the material's last purchase price in the document's warehouse, the gross price follows at the
-- item's VAT rate. Refused whole when the document or any item is not there, when the lines are no list and when a
-- quantity is missing, no number or no quantity of the item's unit (Fn_SprawdzIlosc). Returns the lines' UIDs in the
-- order written.
-- An issue against a production order is held to what the order still needs of each material (Fn_MaterialyZlecenia),
-- read under the order's lock, so that users issuing one order's materials at once never issue its need twice
-- between them: more is refused with KV041 unless p_Ponad says it is meant (one product's materials issued again).
-- The shapes before the confirmation argument go, so that a call without it is not ambiguous.
DROP FUNCTION IF EXISTS sp_DodajTowaryZlecenia(text, jsonb, text);
DROP FUNCTION IF EXISTS sp_DodajTowaryZlecenia(text, integer, text, numeric, text);
CREATE OR REPLACE FUNCTION sp_DodajTowaryZlecenia(p_DokUID text, p_Linie jsonb, p_NrZlecenia text,
                                                  p_Ponad boolean DEFAULT false)
RETURNS SETOF citext
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
-- The document and the items by their keys however few there are: a case-insensitive key compared row by row costs
-- more than the planner counts.
SET enable_seqscan = off
AS $$
DECLARE
    v_dok record;
    v_brak record;
    v_ponad record;
    v_zlec citext;
    v_nr text := nullif(btrim(translate(coalesce(Fn_TekstPola(p_NrZlecenia, 20, 'Nr zlecenia'), ''), E'\t', ' ')), '');
    v_reszta text;
    v_ilosc text;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans', 'tblDokTransSzcz');
    p_Linie := Fn_SprawdzListe(p_Linie);
    SELECT h.Nr_Mag, h.Data_wystawienia, h.NrZlecenia, Fn_KierunekDok(k.Rodzaj) AS Kierunek INTO v_dok
      FROM tblDokTrans h
      LEFT JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE h.UID = p_DokUID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma takiego dokumentu.';
    END IF;
    SELECT u.WK, u.Indeks INTO v_brak
      FROM (SELECT Fn_TekstNaLiczbe(e.x ->> 'WK', 'Pozycja ' || e.n)::integer AS WK, e.x ->> 'Indeks' AS Indeks, e.n
              FROM jsonb_array_elements(p_Linie) WITH ORDINALITY AS e(x, n)) u
     WHERE NOT EXISTS (SELECT 1 FROM tblKartOp k WHERE k.WK = u.WK AND k.Indeks = u.Indeks::citext)
     ORDER BY u.n
     LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030',
            MESSAGE = format('Nie ma indeksu %s w kartotece %s.', v_brak.Indeks, v_brak.WK);
    END IF;
    IF v_nr IS NOT NULL AND v_dok.Kierunek = 'R' AND NOT coalesce(p_Ponad, false) THEN
        -- The order's row is the queue of its issues: what another user issued is counted once they are through.
        SELECT n.UID INTO v_zlec FROM tslNryZlecen n WHERE n.NrZlecenia = v_nr::citext FOR UPDATE;
        IF FOUND THEN
            SELECT g.Indeks, g.ilosc, g.widziane, g.reszta INTO v_ponad
              FROM (SELECT u.WK, u.Indeks, sum(u.Ilosc) AS ilosc, max(u.Rozchod) AS widziane, min(u.n) AS n,
                           round(coalesce(min(m.Potrzeba), 0) - coalesce(min(m.Wydano), 0), 3) AS reszta
                      FROM (SELECT w.WK, w.Indeks::citext AS Indeks, w.n,
                                   Fn_SprawdzIlosc(w.Ilosc, w.WK, w.Indeks, 'Pozycja ' || w.Indeks) AS Ilosc,
                                   CASE WHEN w.Rozchod ~ '^[0-9]+([.][0-9]+)?$' THEN w.Rozchod::numeric END AS Rozchod
                              FROM (SELECT Fn_TekstNaLiczbe(e.x ->> 'WK', 'Pozycja ' || e.n)::integer AS WK,
                                           e.x ->> 'Indeks' AS Indeks,
                                           Fn_TekstNaLiczbe(e.x ->> 'Ilosc',
                                                            'Pozycja ' || coalesce(e.x ->> 'Indeks', e.n::text))
                                               AS Ilosc,
                                           e.x ->> 'Rozchod' AS Rozchod, e.n
                                      FROM jsonb_array_elements(p_Linie) WITH ORDINALITY AS e(x, n)) w) u
                      LEFT JOIN Fn_MaterialyZlecenia(v_zlec, NULL, NULL) m ON m.WK = u.WK AND m.Indeks = u.Indeks
                     GROUP BY u.WK, u.Indeks) g
             WHERE g.ilosc > g.reszta
             ORDER BY g.n
             LIMIT 1;
            IF FOUND THEN
                v_reszta := replace(trim_scale(greatest(v_ponad.reszta, 0))::text, '.', ',');
                v_ilosc := replace(trim_scale(v_ponad.ilosc)::text, '.', ',');
                IF v_ponad.widziane > v_ponad.reszta THEN
                    RAISE EXCEPTION USING ERRCODE = 'KV041',
                        MESSAGE = format('Materiał %s wydał w międzyczasie inny użytkownik: do wydania pozostało %s, '
                                         'wydajesz %s.', v_ponad.Indeks, v_reszta, v_ilosc);
                END IF;
                RAISE EXCEPTION USING ERRCODE = 'KV041',
                    MESSAGE = format('Materiał %s: wydajesz %s, a do wydania pozostało %s.', v_ponad.Indeks, v_ilosc,
                                     v_reszta);
            END IF;
        END IF;
    END IF;
    RETURN QUERY
    WITH l AS (
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                                 WybranaDostawaUID, NrZlecenia)
    SELECT x.UID, p_DokUID::citext, x.WK, x.Indeks, x.Ilosc, x.Cena,
           round(x.Cena * (1 + coalesce(Fn_StawkaVAT(x.VAT), 0) / 100), 2), x.VAT, 1, x.UID, v_nr
      FROM (SELECT ('{' || upper(gen_random_uuid()::text) || '}')::citext AS UID, u.WK, u.Indeks::citext AS Indeks,
                   Fn_SprawdzIlosc(u.Ilosc, u.WK, u.Indeks, 'Pozycja ' || u.Indeks) AS Ilosc, k.VAT, u.n,
                   coalesce(Fn_OstatniaCenaZakupu(v_dok.Nr_Mag, u.WK, u.Indeks, 1, v_dok.Data_wystawienia), 0) AS Cena
              FROM (SELECT Fn_TekstNaLiczbe(e.x ->> 'WK', 'Pozycja ' || e.n)::integer AS WK,
                           e.x ->> 'Indeks' AS Indeks,
                           Fn_TekstNaLiczbe(e.x ->> 'Ilosc', 'Pozycja ' || coalesce(e.x ->> 'Indeks', e.n::text))
                               AS Ilosc, e.n
                      FROM jsonb_array_elements(p_Linie) WITH ORDINALITY AS e(x, n)) u
              JOIN tblKartOp k ON k.WK = u.WK AND k.Indeks = u.Indeks::citext) x
     ORDER BY x.n
    RETURNING UID)
    SELECT l.UID FROM l;
    IF v_dok.NrZlecenia IS NULL AND v_nr IS NOT NULL
       AND (SELECT s.VAR_ValueT FROM toolSysVars s WHERE s.VAR_Group = 'Zlecenia' AND s.VAR_Name = 'ZlecInHdr') = '1'
    THEN
        UPDATE tblDokTrans SET NrZlecenia = v_nr WHERE UID = p_DokUID::citext;
    END IF;
END;
$$;

-- One line of a production order's material, as above. Returns the line's UID.
CREATE OR REPLACE FUNCTION sp_DodajTowaryZlecenia(p_DokUID text, p_WK integer, p_Indeks text, p_Ilosc numeric,
                                                  p_NrZlecenia text, p_Ponad boolean DEFAULT false)
RETURNS citext
LANGUAGE sql
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT u FROM sp_DodajTowaryZlecenia(p_DokUID,
                                         jsonb_build_array(jsonb_build_object('WK', p_WK, 'Indeks', p_Indeks,
                                                                              'Ilosc', p_Ilosc)),
                                         p_NrZlecenia, p_Ponad) AS u;
$$;
