-- Spreads a net amount over the lines of a stock document in proportion to their net values (quantity × price), so
-- that the document's net value grows by exactly that amount. Each line's share is counted in grosze; the grosze
-- left over by rounding the shares down go one each to the lines with the largest remainders (ties to the earlier
-- line), so the shares always add up to the amount. A line's new price is its new value ÷ its quantity, kept with
-- four decimals; its gross price follows at its VAT rate. A negative amount lowers the prices, but never below zero.
-- A document without lines or without value has nothing to spread over and is refused.
CREATE OR REPLACE FUNCTION sp_DokRozbijKwoteNaPoz(p_DokUID text, p_Kwota numeric)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DokUID);
    v_suma numeric;
    v_grosze bigint;
    v_poz record;
    v_n integer := 0;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    IF p_Kwota IS NULL OR p_Kwota::text IN ('NaN', 'Infinity', '-Infinity') OR p_Kwota <> round(p_Kwota, 2) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV036', MESSAGE = 'Kwota do rozbicia musi być podana w złotych i groszach.';
    END IF;
    SELECT sum(s.IloscBrutto * s.Cena) INTO v_suma FROM tblDokTransSzcz s
     WHERE s.UID_MainTab = v_dok.UID AND s.WskaznikZmiany = 1 AND s.IloscBrutto <> 0;
    IF coalesce(v_suma, 0) = 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV036',
            MESSAGE = 'Dokument nie ma pozycji o niezerowej wartości, na które można rozbić kwotę.';
    END IF;
    v_grosze := (p_Kwota * 100)::bigint;
    FOR v_poz IN
        WITH p AS (
            SELECT s.UID, s.IloscBrutto, s.Cena, s.VAT,
                   v_grosze * (s.IloscBrutto * s.Cena) / v_suma AS udzial,
                   row_number() OVER (ORDER BY s.Aktualizacja, s.UID) AS kolejnosc
              FROM tblDokTransSzcz s
             WHERE s.UID_MainTab = v_dok.UID AND s.WskaznikZmiany = 1 AND s.IloscBrutto <> 0),
        q AS (SELECT p.*, floor(p.udzial) AS dol FROM p),
        r AS (SELECT q.*, row_number() OVER (ORDER BY q.udzial - q.dol DESC, q.kolejnosc) AS miejsce,
                     v_grosze - sum(q.dol) OVER () AS reszta FROM q)
        SELECT r.UID, r.VAT,
               round((r.IloscBrutto * r.Cena + (r.dol + CASE WHEN r.miejsce <= r.reszta THEN 1 ELSE 0 END) / 100)
                     / r.IloscBrutto, 4) AS cena
          FROM r
    LOOP
        IF v_poz.cena < 0 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV036',
                MESSAGE = 'Po rozbiciu kwoty cena pozycji byłaby ujemna; podaj mniejszą kwotę.',
                DETAIL = format('Pozycja %s.', v_poz.UID);
        END IF;
        UPDATE tblDokTransSzcz
           SET Cena = v_poz.cena, CenaBrutto = round(v_poz.cena * (1 + coalesce(Fn_StawkaVAT(v_poz.VAT), 0) / 100), 2)
         WHERE UID = v_poz.UID;
        v_n := v_n + 1;
    END LOOP;
    RETURN v_n;
END;
$$;
