-- Adds lines of a production order's materials to a stock document: p_Linie is a JSON array of {WK, Indeks, Ilosc}
-- in the order to write them. One ordinary insert, as the stock engine's line writer makes it (the line triggers
-- check the lines and queue them for booking), with the order number on the lines (and on the header when the order
-- number is kept there and the header has none). The price is the material's last purchase price in the document's
-- warehouse, the gross price follows at the item's VAT rate. Refused whole when the document or any item is not
-- there, when the lines are no list and when a quantity is missing, no number or no quantity of the item's unit
-- (Fn_SprawdzIlosc). Returns the lines' UIDs in the order written.
CREATE OR REPLACE FUNCTION sp_DodajTowaryZlecenia(p_DokUID text, p_Linie jsonb, p_NrZlecenia text)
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
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans', 'tblDokTransSzcz');
    p_Linie := Fn_SprawdzListe(p_Linie);
    SELECT h.Nr_Mag, h.Data_wystawienia, h.NrZlecenia INTO v_dok FROM tblDokTrans h WHERE h.UID = p_DokUID::citext;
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
    RETURN QUERY
    WITH l AS (
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WskaznikZmiany,
                                 WybranaDostawaUID, NrZlecenia)
    SELECT x.UID, p_DokUID::citext, x.WK, x.Indeks, x.Ilosc, x.Cena,
           round(x.Cena * (1 + coalesce(Fn_StawkaVAT(x.VAT), 0) / 100), 2), x.VAT, 1, x.UID, nullif(p_NrZlecenia, '')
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
    IF v_dok.NrZlecenia IS NULL AND nullif(p_NrZlecenia, '') IS NOT NULL
       AND (SELECT s.VAR_ValueT FROM toolSysVars s WHERE s.VAR_Group = 'Zlecenia' AND s.VAR_Name = 'ZlecInHdr') = '1'
    THEN
        UPDATE tblDokTrans SET NrZlecenia = p_NrZlecenia WHERE UID = p_DokUID::citext;
    END IF;
END;
$$;

-- One line of a production order's material, as above. Returns the line's UID.
CREATE OR REPLACE FUNCTION sp_DodajTowaryZlecenia(p_DokUID text, p_WK integer, p_Indeks text, p_Ilosc numeric,
                                                  p_NrZlecenia text)
RETURNS citext
LANGUAGE sql
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT u FROM sp_DodajTowaryZlecenia(p_DokUID,
                                         jsonb_build_array(jsonb_build_object('WK', p_WK, 'Indeks', p_Indeks,
                                                                              'Ilosc', p_Ilosc)),
                                         p_NrZlecenia) AS u;
$$;
