-- The rules a delivery must meet once a transaction's lines are all booked (sp_KsiegujKolejke collects the
-- deliveries sp_KsiegujPozycje changed that way):
-- * p_Od: it held less on some day from p_Od on than before; its stock must not be below zero on any day since;
-- * p_Zwrot: an issue document puts more back into it than before; issue documents may not have put back more than
--   they took (its own receipt line aside).
CREATE OR REPLACE FUNCTION sp_KsiegujPozycje_Sprawdz(p_Dostawa citext, p_Od date, p_Zwrot boolean)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v record;
BEGIN
    IF p_Od IS NOT NULL THEN
        SELECT s.Nr_Mag, s.WK, s.Indeks, m.Dzien, m.Stan INTO v
          FROM tblKartStanB s, Fn_StanDostawyOd(p_Dostawa, p_Od) m
         WHERE s.UID_MainTab = p_Dostawa;
        IF FOUND AND v.Stan < 0 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV001',
                MESSAGE = format('Stan dostawy indeksu %s (WK %s) w magazynie %s byłby ujemny na dzień %s (%s).',
                                 v.Indeks, v.WK, v.Nr_Mag, to_char(v.Dzien, 'DD-MM-YYYY'), trim_scale(v.Stan)),
                DETAIL = format('Dostawa %s.', p_Dostawa);
        END IF;
    END IF;
    IF p_Zwrot THEN
        SELECT s.Nr_Mag, s.WK, s.Indeks, s.Data_wystawienia,
               -coalesce(sum(a.Ilosc) FILTER (WHERE a.Ilosc < 0), 0) AS Wydano,
               coalesce(sum(a.Ilosc) FILTER (WHERE a.Ilosc > 0), 0) AS Zwrocono
          INTO v
          FROM tblKartStanB s
          LEFT JOIN tblDokTransSzczDostawy a
                 ON a.UID_Dostawy = s.UID_MainTab AND a.Rozchod AND a.UID_Linii <> a.UID_Dostawy
         WHERE s.UID_MainTab = p_Dostawa
         GROUP BY s.UID_MainTab;
        IF FOUND AND v.Zwrocono > v.Wydano THEN
            RAISE EXCEPTION USING ERRCODE = 'KV012',
                MESSAGE = format('Do dostawy indeksu %s (WK %s) z dnia %s wróciłoby więcej, niż z niej wydano '
                                 '(wydano %s, zwrócono %s).', v.Indeks, v.WK, to_char(v.Data_wystawienia, 'DD-MM-YYYY'),
                                 trim_scale(v.Wydano), trim_scale(v.Zwrocono)),
                DETAIL = format('Dostawa %s.', p_Dostawa);
        END IF;
    END IF;
END;
$$;

REVOKE ALL ON FUNCTION sp_KsiegujPozycje_Sprawdz(citext, date, boolean) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_KsiegujPozycje_Sprawdz(citext, date, boolean) TO kalvero_silnik;
