-- Writes chosen production-order items into an existing stock document in one go (p_Linie: a JSON array of
-- {"WK", "Indeks", "Ilosc", "Cena", "NrZlecenia"}): into a receipt as receipt lines at the item's VAT rate, into an
-- issue through sp_DodajTowarZeZlecenia, each booked by the stock engine as it is written. A line the engine
-- refuses aborts the whole write, naming the line; nothing is written then. The lines are no list, or a quantity
-- no quantity of the item's unit, or a price below 0: refused before a line is written. Returns the number of lines
-- written.
CREATE OR REPLACE FUNCTION sp_PozycjeZleceniaDoDokumentu(p_DokUID text, p_Linie jsonb)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_kier char(1);
    v_poz record;
    v_uid citext;
    v_ile integer := 0;
    v_kod text;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    SELECT Fn_KierunekDok(k.Rodzaj) INTO v_kier
      FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE h.UID = p_DokUID::citext FOR UPDATE OF h;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma takiego dokumentu.';
    END IF;
    SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE;
    FOR v_poz IN
        SELECT u.WK, u.Indeks, Fn_SprawdzIlosc(u.Ilosc, u.WK, u.Indeks, 'Pozycja ' || u.Indeks) AS Ilosc,
               coalesce(Fn_SprawdzCene(u.Cena, 'Pozycja ' || u.Indeks), 0) AS Cena, u.NrZlecenia
          FROM (SELECT Fn_TekstNaLiczbe(e.x ->> 'WK', 'Pozycja ' || e.n)::integer AS WK, e.x ->> 'Indeks' AS Indeks,
                       Fn_TekstNaLiczbe(e.x ->> 'Ilosc', 'Pozycja ' || coalesce(e.x ->> 'Indeks', e.n::text)) AS Ilosc,
                       Fn_TekstNaLiczbe(e.x ->> 'Cena', 'Pozycja ' || coalesce(e.x ->> 'Indeks', e.n::text)) AS Cena,
                       Fn_TekstPola(e.x ->> 'NrZlecenia', 20, 'Nr zlecenia') AS NrZlecenia, e.n
                  FROM jsonb_array_elements(Fn_SprawdzListe(p_Linie)) WITH ORDINALITY AS e(x, n)) u
         ORDER BY u.n
    LOOP
        BEGIN
            IF v_kier = 'P' THEN
                v_uid := ('{' || upper(gen_random_uuid()::text) || '}')::citext;
                INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WybranaDostawaUID, WK, Indeks, IloscBrutto,
                                             IloscKlienta, Cena, CenaBrutto, VAT, NrZlecenia, WskaznikZmiany)
                SELECT v_uid, p_DokUID::citext, v_uid, k.WK, k.Indeks, v_poz.Ilosc, v_poz.Ilosc, v_poz.Cena,
                       round(v_poz.Cena * (1 + coalesce(Fn_StawkaVAT(k.VAT), 0) / 100), 2), k.VAT, v_poz.NrZlecenia,
                       1
                  FROM tblKartOp k WHERE k.WK = v_poz.WK AND k.Indeks = v_poz.Indeks::citext;
                IF NOT FOUND THEN
                    RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma indeksu w kartotece.';
                END IF;
            ELSE
                PERFORM sp_DodajTowarZeZlecenia(p_DokUID, v_poz.WK, v_poz.Indeks, v_poz.Ilosc, v_poz.Cena,
                                                coalesce(v_poz.NrZlecenia, ''), '', '');
            END IF;
        EXCEPTION WHEN OTHERS THEN
            -- The refusal keeps its own code when it is one of the program's, naming the line.
            GET STACKED DIAGNOSTICS v_kod = RETURNED_SQLSTATE;
            RAISE EXCEPTION USING ERRCODE = CASE WHEN v_kod LIKE 'KV%' THEN v_kod ELSE 'KV030' END,
                MESSAGE = format('Pozycja %s: %s', v_poz.Indeks, SQLERRM);
        END;
        v_ile := v_ile + 1;
    END LOOP;
    SET CONSTRAINTS toolKsiegowanie_Ksieguj DEFERRED;
    RETURN v_ile;
END;
$$;
