-- Spreads a net amount over the lines of a stock document in proportion to their net values (quantity × price), so
-- that the document's net value (the sum of the lines' values rounded to the grosz) grows by exactly that amount.
-- Each line's share is counted in grosze; the grosze left over by rounding the shares down go one each to the lines
-- with the largest remainders (ties to the earlier line). A line's new price has four decimals, so a line of a large
-- quantity cannot take every grosz (1,000 pieces move its value by 0.10 at least): what a line cannot take exactly
-- goes to the lines of the smallest quantities, and when no line can take it the amount is refused and nothing
-- changes. The gross price follows at the line's VAT rate. A negative amount lowers the prices, but never below zero.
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
    v_uid text[];
    v_ilosc numeric[];
    v_cena numeric[];
    v_vat text[];
    v_wart bigint[];
    v_reszta bigint := 0;
    v_cel bigint;
    v_nowa numeric;
    v_i integer;
    v_n integer;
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
    -- Each line's target value in grosze: its value now plus its share.
    WITH p AS (
        SELECT s.UID, s.IloscBrutto, s.Cena, s.VAT,
               v_grosze * (s.IloscBrutto * s.Cena) / v_suma AS udzial,
               row_number() OVER (ORDER BY s.Aktualizacja, s.UID) AS kolejnosc
          FROM tblDokTransSzcz s
         WHERE s.UID_MainTab = v_dok.UID AND s.WskaznikZmiany = 1 AND s.IloscBrutto <> 0),
    q AS (SELECT p.*, floor(p.udzial) AS dol FROM p),
    r AS (SELECT q.*, row_number() OVER (ORDER BY q.udzial - q.dol DESC, q.kolejnosc) AS miejsce,
                 v_grosze - sum(q.dol) OVER () AS reszta FROM q)
    SELECT array_agg(r.UID::text ORDER BY abs(r.IloscBrutto), r.kolejnosc),
           array_agg(r.IloscBrutto ORDER BY abs(r.IloscBrutto), r.kolejnosc),
           array_agg(r.Cena ORDER BY abs(r.IloscBrutto), r.kolejnosc),
           array_agg(r.VAT::text ORDER BY abs(r.IloscBrutto), r.kolejnosc),
           array_agg((round(r.IloscBrutto * r.Cena, 2) * 100)::bigint + r.dol::bigint
                     + CASE WHEN r.miejsce <= r.reszta THEN 1 ELSE 0 END
                     ORDER BY abs(r.IloscBrutto), r.kolejnosc)
      INTO v_uid, v_ilosc, v_cena, v_vat, v_wart
      FROM r;
    v_n := array_length(v_uid, 1);
    -- The nearest four-decimal price of each line, and the grosze it misses.
    FOR v_i IN 1 .. v_n LOOP
        v_cel := v_wart[v_i];
        v_cena[v_i] := round(v_cel / 100.0 / v_ilosc[v_i], 4);
        v_wart[v_i] := (round(v_ilosc[v_i] * v_cena[v_i], 2) * 100)::bigint;
        v_reszta := v_reszta + v_cel - v_wart[v_i];
    END LOOP;
    -- What is missed goes to the lines whose prices move their values by the smallest steps first.
    v_i := 1;
    WHILE v_reszta <> 0 AND v_i <= v_n LOOP
        v_nowa := round((v_wart[v_i] + v_reszta) / 100.0 / v_ilosc[v_i], 4);
        v_cel := (round(v_ilosc[v_i] * v_nowa, 2) * 100)::bigint;
        v_reszta := v_reszta - (v_cel - v_wart[v_i]);
        v_wart[v_i] := v_cel;
        v_cena[v_i] := v_nowa;
        v_i := v_i + 1;
    END LOOP;
    IF v_reszta <> 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV036',
            MESSAGE = format('Kwoty %s nie da się rozbić na pozycje tego dokumentu co do grosza: przy tych ilościach '
                             'ceny z czterema miejscami po przecinku nie dają takiej wartości. Nic nie zostało '
                             'zmienione.', replace(to_char(p_Kwota, 'FM999999999990.00'), '.', ','));
    END IF;
    FOR v_i IN 1 .. v_n LOOP
        IF v_cena[v_i] < 0 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV036',
                MESSAGE = 'Po rozbiciu kwoty cena pozycji byłaby ujemna; podaj mniejszą kwotę.',
                DETAIL = format('Pozycja %s.', v_uid[v_i]);
        END IF;
    END LOOP;
    FOR v_i IN 1 .. v_n LOOP
        UPDATE tblDokTransSzcz
           SET Cena = v_cena[v_i],
               CenaBrutto = round(v_cena[v_i] * (1 + coalesce(Fn_StawkaVAT(v_vat[v_i]), 0) / 100), 2)
         WHERE UID = v_uid[v_i]::citext;
    END LOOP;
    RETURN v_n;
END;
$$;
