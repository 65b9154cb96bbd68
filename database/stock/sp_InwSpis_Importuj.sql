-- Loads the lines of a data-collector file into count sheet p_NrArkusza of a stocktaking, numbered from p_Lp (NULL:
-- after the sheet's last line). p_Linie is a JSON array of {"n": line of the file, "kod": item code or barcode,
-- "ilosc": quantity, "cena": price or null}. A code is looked up as an item code (of the stocktaking's card file
-- first), then as a barcode; every line whose code names no single item is listed in one refusal, and then nothing
-- is loaded. Returns the number of lines loaded.
CREATE OR REPLACE FUNCTION sp_InwSpis_Importuj(p_ID integer, p_NrArkusza text, p_Lp integer, p_Linie jsonb)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    h tblInwWykaz;
    v_ark text := trim(coalesce(p_NrArkusza, ''));
    v_lp integer;
    v_zle text;
    v_n integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblInwSpis');
    h := sp_Inw_Naglowek(p_ID, 'import z kolektora');
    IF v_ark = '' THEN
        RAISE EXCEPTION USING ERRCODE = 'KV203', MESSAGE = 'Nie podano numeru arkusza spisowego.';
    END IF;
    v_lp := coalesce(p_Lp, Fn_InwSpis_NastepnyLp(p_ID, v_ark));
    CREATE TEMP TABLE IF NOT EXISTS tmpInwImport (n integer, kod text, ilosc numeric, cena numeric, WK smallint,
                                                  Indeks citext, ile integer) ON COMMIT DROP;
    DELETE FROM pg_temp.tmpInwImport;
    INSERT INTO pg_temp.tmpInwImport (n, kod, ilosc, cena)
    SELECT Fn_TekstNaLiczbe(e->>'n', 'Linia')::integer, trim(e->>'kod'),
           Fn_TekstNaLiczbe(e->>'ilosc', 'Linia ' || (e->>'n')),
           Fn_SprawdzCene(Fn_TekstNaLiczbe(e->>'cena', 'Linia ' || (e->>'n')), 'Linia ' || (e->>'n'))
      FROM jsonb_array_elements(Fn_SprawdzListe(p_Linie)) e;
    UPDATE pg_temp.tmpInwImport t SET WK = f.WK, Indeks = f.Indeks, ile = f.ile
      FROM (SELECT t2.n, (array_agg(k.WK ORDER BY k.WK IS DISTINCT FROM h.WK, k.WK))[1] AS WK,
                   (array_agg(k.Indeks ORDER BY k.WK IS DISTINCT FROM h.WK, k.WK))[1] AS Indeks,
                   CASE WHEN bool_or(k.WK = h.WK) THEN 1 ELSE count(*) END AS ile
              FROM pg_temp.tmpInwImport t2
              JOIN tblKartOp k ON k.Indeks = t2.kod::citext
              JOIN tslKartMag m ON m.WK = k.WK AND m.TypKartoteki <> 2
             GROUP BY t2.n) f
     WHERE f.n = t.n;
    UPDATE pg_temp.tmpInwImport t SET WK = f.WK, Indeks = f.Indeks, ile = f.ile
      FROM (SELECT t2.n, min(k.WK) AS WK, min(k.Indeks) AS Indeks, count(*) AS ile
              FROM pg_temp.tmpInwImport t2 JOIN tblKartOp k ON k.KodKreskowy = t2.kod
             WHERE t2.Indeks IS NULL GROUP BY t2.n) f
     WHERE f.n = t.n;
    SELECT string_agg(format('linia %s: %s', n, CASE WHEN Indeks IS NULL THEN 'nieznany indeks "' || kod || '"'
                                                    ELSE 'kod "' || kod || '" pasuje do kilku indeksów' END),
                      '; ' ORDER BY n)
      INTO v_zle FROM pg_temp.tmpInwImport WHERE Indeks IS NULL OR ile > 1;
    IF v_zle IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV209', MESSAGE = 'Plik z kolektora nie został wczytany: ' || v_zle || '.';
    END IF;
    IF EXISTS (SELECT 1 FROM tblInwSpis WHERE ID = p_ID AND NrArkusza = v_ark AND Lp >= v_lp) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV204',
            MESSAGE = format('Arkusz %s ma już pozycje od Lp %s: podaj dalsze początkowe Lp (wolne: %s).', v_ark,
                             v_lp, Fn_InwSpis_NastepnyLp(p_ID, v_ark));
    END IF;
    INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt, Cena, Poprawione)
    SELECT p_ID, v_ark, v_lp - 1 + row_number() OVER (ORDER BY n), WK, Indeks, ilosc, cena, false
      FROM pg_temp.tmpInwImport ORDER BY n;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
