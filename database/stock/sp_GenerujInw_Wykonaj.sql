-- Fills count sheet p_NrArkusza of a stocktaking with the items of its warehouse that hold stock and are on no sheet
-- of it yet, limited to the card file p_WK and the assortment node p_Asortyment when given (text, empty: none),
-- ordered by name (p_Uklad 0) or item code (1), numbered from p_Lp. The quantity found starts at 0. The batch
-- variant (p_WgPartii) lists each batch of an item on its own line. Returns the number of lines made.
CREATE OR REPLACE FUNCTION sp_GenerujInw_Wykonaj(p_ID integer, p_NrArkusza text, p_Lp integer, p_Uklad integer,
                                                 p_WK text, p_Asortyment text, p_WgPartii boolean)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    h tblInwWykaz;
    v_ark text := trim(coalesce(p_NrArkusza, ''));
    v_wk smallint;
    v_as integer;
    v_lp integer := greatest(coalesce(p_Lp, 1), 1);
    v_n integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblInwSpis');
    h := sp_Inw_Naglowek(p_ID, 'tworzenie arkusza');
    IF v_ark = '' THEN
        RAISE EXCEPTION USING ERRCODE = 'KV203', MESSAGE = 'Nie podano numeru arkusza spisowego.';
    END IF;
    IF nullif(trim(p_WK), '') IS NOT NULL THEN
        IF trim(p_WK) !~ '^[0-9]{1,2}$' THEN
            RAISE EXCEPTION USING ERRCODE = 'KV203', MESSAGE = format('Niepoprawna kartoteka: %s.', p_WK);
        END IF;
        v_wk := trim(p_WK)::smallint;
    END IF;
    IF nullif(trim(p_Asortyment), '') IS NOT NULL THEN
        IF trim(p_Asortyment) !~ '^[0-9]{1,9}$' THEN
            RAISE EXCEPTION USING ERRCODE = 'KV203', MESSAGE = format('Niepoprawny asortyment: %s.', p_Asortyment);
        END IF;
        v_as := trim(p_Asortyment)::integer;
    END IF;
    IF EXISTS (SELECT 1 FROM tblInwSpis WHERE ID = p_ID AND NrArkusza = v_ark AND Lp >= v_lp) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV204',
            MESSAGE = format('Arkusz %s ma już pozycje od Lp %s: podaj dalsze początkowe Lp (wolne: %s).', v_ark,
                             v_lp, Fn_InwSpis_NastepnyLp(p_ID, v_ark));
    END IF;
    INSERT INTO tblInwSpis (ID, NrArkusza, Lp, WK, Indeks, Ilosc_fakt, NrPartii, DataWaznosci, Poprawione)
    SELECT p_ID, v_ark, v_lp - 1 + row_number() OVER (ORDER BY CASE WHEN p_Uklad = 1 THEN '' ELSE s.Nazwa END,
                                                               s.Indeks, s.WK, s.NrPartii),
           s.WK, s.Indeks, 0, nullif(s.NrPartii, ''), s.DataWaznosci, false
      FROM (SELECT b.WK, k.Indeks, k.Nazwa,
                   CASE WHEN p_WgPartii THEN coalesce(trim(b.NrPartii), '') ELSE '' END AS NrPartii,
                   CASE WHEN p_WgPartii THEN max(b.DataWaznosci) END AS DataWaznosci
              FROM tblKartStanB b
              JOIN tblKartOp k ON k.WK = b.WK AND k.Indeks = b.Indeks
              JOIN tslKartMag m ON m.WK = b.WK AND m.TypKartoteki <> 2
             WHERE b.Nr_Mag = h.NrMag AND b.BO + b.PR > 0
               AND (v_wk IS NULL OR b.WK = v_wk) AND Fn_WAsortymencie(k.Asortyment, v_as)
             GROUP BY b.WK, k.Indeks, k.Nazwa, 4) s
     WHERE NOT EXISTS (SELECT 1 FROM tblInwSpis x
                        WHERE x.ID = p_ID AND x.WK = s.WK AND x.Indeks = s.Indeks
                          AND (NOT p_WgPartii OR coalesce(trim(x.NrPartii), '') = s.NrPartii));
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
