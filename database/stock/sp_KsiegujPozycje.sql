-- Brings the stock bookings of one document line in line with the line as it now stands (p_Linia), or with its
-- removal (p_Linia NULL). Called by sp_KsiegujKolejke, which holds the locks of the line's items and passes the
-- line's document, code, warehouse and item in c.
--
-- The line's effect on stock is E = direction (+1 receipt, -1 issue) x WskaznikZmiany x IloscBrutto, on the day of
-- its document:
-- * a line naming a delivery (WybranaDostawaUID the UID_MainTab of a tblKartStanB row) moves E on that delivery:
--   returns to it, returns to the supplier from it, issues from it, "było"/"winno być" correction lines;
-- * a line naming another document line that took stock (an issue line; a copy of a line keeps the line's own UID
--   there when the line drew by the method) and adds stock puts the units back into the deliveries that line and
--   the lines naming it took from, the latest taking first, at the cost they left at, and never more than they
--   took; when it takes stock it draws by the warehouse's method like a line naming nothing;
-- * a line naming nothing that adds stock (a receipt line, or a return that names no delivery) makes its own
--   delivery keyed by its UID, opening balances (function 12) on BO and the rest on PR; except a "było" line of an
--   issue document without a purchase price outside fixed prices: its units go back into the deliveries the issues
--   of the item up to its day took from, the latest taking first, at the cost they left at (never more than the
--   issues took), as if the issue had been of the right quantity;
-- * a line naming nothing that takes stock draws from the deliveries received by its day that the warehouse's issue
--   method picks: 1 FIFO oldest first, 2 LIFO newest first, 4 FIFO order valued at the item's fixed price; under 3
--   (actual prices) the line must name its delivery. Under fixed prices the line editor does not look at stock, but
--   the engine still refuses to take more than there is: stock and its value at a date must never go below zero,
--   whatever the valuation;
-- * lines of service card files (TypKartoteki 2) and of codes that are neither receipts nor issues move nothing.
--
-- No delivery may be below zero on any day from the change on, and issue documents may never have put more back
-- into a delivery than they took from it: the deliveries to check for that are returned, and checked when the whole
-- transaction is booked (sp_KsiegujPozycje_Sprawdz), since the lines of one save may pass through states that break
-- these rules on the way (a document deleted with its corrections, say). What the line did before is read back from its allocation rows, so a
-- change or a delete reverses exactly that. p_Pelne false only refreshes the data of the line's own delivery (date,
-- price, batch, expiry) without moving stock. p_Nowa: the line has no bookings yet.
DROP FUNCTION IF EXISTS sp_KsiegujPozycje(citext, tblDokTransSzcz, boolean, boolean);
DROP FUNCTION IF EXISTS sp_KsiegujPozycje(citext, tblDokTransSzcz, boolean, boolean, record);

CREATE OR REPLACE FUNCTION sp_KsiegujPozycje(p_UID citext, p_Linia tblDokTransSzcz, p_Pelne boolean, p_Nowa boolean,
                                             c record)
RETURNS TABLE (SprDostawa citext, SprOd date, SprZwrot boolean)
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
-- Called once per line with the same few key look-ups: planned once per session, not once per line (a plan made for
-- each line's values cost more than executing it).
SET plan_cache_mode = force_generic_plan
AS $$
DECLARE
    v_dost record;
    v_x record;
    v_kursor refcursor;
    v_kier char(1);
    v_E numeric;
    v_nabo boolean := false;
    v_metoda integer;
    v_wlasna boolean := false;
    v_oddaj boolean := false;
    -- The line gives units back into the deliveries v_kursor lists.
    v_zwrot boolean := false;
    v_losuj boolean := false;
    v_cena numeric(19, 4);
    v_cena_ew numeric(19, 4);
    v_reszta numeric;
    v_bierz numeric;
    v_stan numeric;
    v_dostepne numeric := 0;
    -- The draw made in one statement (see below): the deliveries read, what they hold and what is taken from each.
    w_id bigint[];
    w_dost citext[];
    w_stan numeric[];
    w_cena numeric[];
    w_pozniej boolean[];
    w_ile integer;
    w_szybko boolean;
    w_zmienione integer;
    v_nowa boolean := false;
    v_dzien date;
    v_koniec timestamp;
    v_indeks citext;
    -- Whether the checks of past days and of returns must run after booking.
    v_sprawdz boolean := NOT p_Nowa;
    -- The line's new allocation rows.
    n_dost citext[] := '{}';
    n_ilosc numeric[] := '{}';
    n_cena numeric[] := '{}';
    n_ustal boolean[] := '{}';
    -- Changes of delivery stock still to be booked (draws are booked as they are made).
    d_dost citext[] := '{}';
    d_ilosc numeric[] := '{}';
    -- Deliveries whose stock on every day from the line's day was checked while drawing.
    s_dost citext[] := '{}';
    -- The line's allocation rows before this booking.
    o_dost citext[] := '{}';
    o_ilosc numeric[] := '{}';
    o_data date[] := '{}';
    o_rozchod boolean[] := '{}';
BEGIN
    IF p_Linia.UID IS NOT NULL THEN
        v_kier := c.Kier;
        IF v_kier IS NOT NULL AND coalesce(c.TypKartoteki, 1) <> 2 THEN
            v_E := CASE v_kier WHEN 'P' THEN 1 ELSE -1 END * p_Linia.WskaznikZmiany * p_Linia.IloscBrutto;
            v_nabo := c.FnDok = 12;
            v_metoda := c.MetodaRozchodu;
            v_dzien := c.Dzien;
            v_koniec := (c.Dzien + 1)::timestamp;
            v_indeks := coalesce(c.IndeksKartoteki, p_Linia.Indeks);
            v_wlasna := p_Linia.WybranaDostawaUID = p_UID AND v_E >= 0 AND (v_kier = 'P' OR v_E > 0);
            v_oddaj := v_wlasna AND v_kier = 'R' AND p_Linia.CenaZakupu IS NULL AND v_metoda IS DISTINCT FROM 4;
            v_wlasna := v_wlasna AND NOT v_oddaj;
        END IF;
    END IF;

    IF NOT p_Pelne THEN
        IF v_wlasna THEN
            PERFORM sp_KsiegujPozycje_DaneDostawy(p_UID, p_Linia, c, v_kier, false, false);
        END IF;
        RETURN;
    END IF;

    IF v_E IS NOT NULL THEN
        IF p_Linia.IloscBrutto < 0 AND p_Linia.WybranaDostawaUID = p_UID
           AND Fn_DostawaWymagana(v_kier, c.FnDok, v_metoda) THEN
            RAISE EXCEPTION USING ERRCODE = 'KV007',
                MESSAGE = format('Pozycja indeksu %s (WK %s) z ilością ujemną musi wskazywać dostawę, której dotyczy.',
                                 p_Linia.Indeks, p_Linia.WK);
        END IF;
        IF c.Przesuniecie AND v_E > 0 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV010',
                MESSAGE = format('Przesunięcie międzymagazynowe tylko wydaje towar: pozycja indeksu %s (WK %s) '
                                 'przyjmowałaby go z powrotem.', p_Linia.Indeks, p_Linia.WK);
        END IF;
    END IF;

    -- Give back what the line took from deliveries: adding stock back can never fail. What it added stays pending
    -- and is netted against the new bookings below, so editing a receipt whose goods were partly issued only fails
    -- when the new quantity itself is too small.
    IF NOT p_Nowa THEN
        SELECT coalesce(array_agg(a.UID_Dostawy ORDER BY a.ID), '{}'), coalesce(array_agg(a.Ilosc ORDER BY a.ID), '{}'),
               coalesce(array_agg(a.Data ORDER BY a.ID), '{}'), coalesce(array_agg(a.Rozchod ORDER BY a.ID), '{}')
          INTO o_dost, o_ilosc, o_data, o_rozchod
          FROM tblDokTransSzczDostawy a WHERE a.LiniaC = p_UID::text;
        FOR v_x IN SELECT a.UID_Dostawy, a.NaBO, sum(a.Ilosc) AS Ilosc FROM tblDokTransSzczDostawy a
                    WHERE a.LiniaC = p_UID::text AND a.Ilosc < 0 GROUP BY a.UID_Dostawy, a.NaBO LOOP
            IF v_x.NaBO THEN
                UPDATE tblKartStanB SET BO = BO - v_x.Ilosc WHERE UID_MainTab = v_x.UID_Dostawy;
            ELSE
                UPDATE tblKartStanB SET PR = PR - v_x.Ilosc WHERE UID_MainTab = v_x.UID_Dostawy;
            END IF;
        END LOOP;
    END IF;

    -- The new bookings.
    IF v_E IS NULL OR (v_E = 0 AND NOT v_wlasna) THEN
        NULL;
    ELSIF v_wlasna THEN
        SELECT * INTO v_nowa, v_cena FROM sp_KsiegujPozycje_DaneDostawy(p_UID, p_Linia, c, v_kier, true, p_Nowa);
        n_dost := ARRAY[p_UID];
        n_ilosc := ARRAY[v_E];
        n_cena := ARRAY[v_cena];
        n_ustal := ARRAY[false];
        IF NOT v_nowa THEN
            d_dost := n_dost;
            d_ilosc := n_ilosc;
        END IF;
    ELSIF v_oddaj THEN
        -- What the issues of the item in the warehouse took up to the line's day and still hold, by delivery, the
        -- latest taking first (the making of a delivery is no taking).
        OPEN v_kursor FOR
            SELECT a.UID_Dostawy, -sum(a.Ilosc) AS Netto,
                   (array_agg(a.CenaZakupu ORDER BY a.ID DESC) FILTER (WHERE a.Ilosc < 0))[1] AS Cena,
                   (array_agg(a.CenaUstalona ORDER BY a.ID DESC) FILTER (WHERE a.Ilosc < 0))[1] AS Ustalona
              FROM tblDokTransSzczDostawy a
             WHERE a.Nr_Mag = c.Nr_Mag AND a.WK = p_Linia.WK AND a.IndeksC = v_indeks::text AND a.Data <= v_dzien
               AND a.Rozchod AND a.LiniaC <> p_UID::text AND a.UID_Linii <> a.UID_Dostawy
             GROUP BY a.UID_Dostawy
            HAVING sum(a.Ilosc) < 0
             ORDER BY max(a.ID) FILTER (WHERE a.Ilosc < 0) DESC;
        v_zwrot := true;
    ELSIF p_Linia.WybranaDostawaUID <> p_UID THEN
        SELECT s.UID_MainTab, s.Nr_Mag, s.WK, s.Indeks, s.CenaZakupu, s.BO + s.PR AS Stan, s.OstatniRuch INTO v_dost
          FROM tblKartStanB s WHERE s.UID_MainTab = p_Linia.WybranaDostawaUID;
        IF FOUND THEN
            IF v_dost.Nr_Mag <> c.Nr_Mag OR v_dost.WK <> p_Linia.WK OR v_dost.Indeks <> p_Linia.Indeks THEN
                RAISE EXCEPTION USING ERRCODE = 'KV003',
                    MESSAGE = format('Wskazana dostawa nie dotyczy indeksu %s (WK %s) w magazynie %s.',
                                     p_Linia.Indeks, p_Linia.WK, c.Nr_Mag),
                    DETAIL = format('Dostawa %s: indeks %s (WK %s), magazyn %s.', v_dost.UID_MainTab, v_dost.Indeks,
                                    v_dost.WK, v_dost.Nr_Mag);
            END IF;
            v_cena := v_dost.CenaZakupu;
            IF v_E < 0 THEN
                IF v_metoda = 4 THEN
                    v_cena := Fn_CenaEwidencyjna(c.Nr_Mag, p_Linia.WK, p_Linia.Indeks, c.Data_wystawienia);
                END IF;
                v_stan := v_dost.Stan;
                IF v_dost.OstatniRuch > v_dzien THEN
                    v_stan := least(v_stan, (Fn_StanDostawyOd(v_dost.UID_MainTab, v_dzien, p_UID)).Stan);
                END IF;
                IF -v_E > v_stan THEN
                    RAISE EXCEPTION USING ERRCODE = 'KV001',
                        MESSAGE = format('Za mały stan dostawy indeksu %s (WK %s) w magazynie %s na dzień %s: '
                                         'potrzeba %s, dostępne %s.', p_Linia.Indeks, p_Linia.WK, c.Nr_Mag,
                                         to_char(v_dzien, 'DD-MM-YYYY'), trim_scale(-v_E),
                                         trim_scale(greatest(v_stan, 0))),
                        DETAIL = format('Dostawa %s.', v_dost.UID_MainTab);
                END IF;
                s_dost := ARRAY[v_dost.UID_MainTab];
            ELSE
                v_sprawdz := true;
            END IF;
            n_dost := ARRAY[v_dost.UID_MainTab];
            n_ilosc := ARRAY[v_E];
            n_cena := ARRAY[v_cena];
            n_ustal := ARRAY[v_E < 0 AND v_metoda = 4];
            d_dost := n_dost;
            d_ilosc := n_ilosc;
        ELSIF EXISTS (SELECT 1 FROM tblDokTransSzcz l JOIN tblDokTransSzczDostawy a ON a.LiniaC = l.UID::text
                       WHERE l.UID = p_Linia.WybranaDostawaUID AND a.Ilosc < 0 AND a.Nr_Mag = c.Nr_Mag
                         AND a.WK = p_Linia.WK AND a.Indeks = p_Linia.Indeks) THEN
            IF v_E > 0 THEN
                -- What the named line and the lines naming it (earlier corrections and returns) took and still
                -- hold, by delivery, the latest taking first.
                OPEN v_kursor FOR
                    SELECT a.UID_Dostawy, -sum(a.Ilosc) AS Netto,
                           (array_agg(a.CenaZakupu ORDER BY a.ID DESC) FILTER (WHERE a.Ilosc < 0))[1] AS Cena,
                           (array_agg(a.CenaUstalona ORDER BY a.ID DESC) FILTER (WHERE a.Ilosc < 0))[1] AS Ustalona
                      FROM tblDokTransSzczDostawy a
                     WHERE a.LiniaC <> p_UID::text
                       AND a.LiniaC IN (SELECT l.UID::text FROM tblDokTransSzcz l
                                         WHERE l.UID = p_Linia.WybranaDostawaUID
                                            OR l.WybranaDostawaUID = p_Linia.WybranaDostawaUID)
                     GROUP BY a.UID_Dostawy
                    HAVING sum(a.Ilosc) < 0
                     ORDER BY max(a.ID) FILTER (WHERE a.Ilosc < 0) DESC;
                v_zwrot := true;
            ELSIF v_E < 0 THEN
                v_losuj := true;
            END IF;
        ELSE
            RAISE EXCEPTION USING ERRCODE = 'KV003',
                MESSAGE = format('Pozycja indeksu %s (WK %s) wskazuje dostawę, której nie ma.', p_Linia.Indeks,
                                 p_Linia.WK),
                DETAIL = format('WybranaDostawaUID = %s', p_Linia.WybranaDostawaUID);
        END IF;
    ELSE
        v_losuj := true;
    END IF;

    -- Units given back into the deliveries they were taken from (v_kursor), at the cost they left at.
    IF v_zwrot THEN
        v_reszta := v_E;
        LOOP
            FETCH v_kursor INTO v_x;
            EXIT WHEN NOT FOUND;
            v_bierz := least(v_reszta, v_x.Netto);
            n_dost := n_dost || v_x.UID_Dostawy;
            n_ilosc := n_ilosc || v_bierz;
            n_cena := n_cena || v_x.Cena;
            n_ustal := n_ustal || v_x.Ustalona;
            v_reszta := v_reszta - v_bierz;
            EXIT WHEN v_reszta = 0;
        END LOOP;
        CLOSE v_kursor;
        IF v_reszta > 0 AND v_oddaj THEN
            RAISE EXCEPTION USING ERRCODE = 'KV012',
                MESSAGE = format('Pozycja indeksu %s (WK %s) oddaje %s, a wydania tego indeksu w magazynie %s do '
                                 'dnia %s pozostawiły do oddania %s; podaj cenę zakupu albo wskaż dostawę lub '
                                 'korygowaną pozycję.', p_Linia.Indeks, p_Linia.WK, trim_scale(v_E), c.Nr_Mag,
                                 to_char(v_dzien, 'DD-MM-YYYY'), trim_scale(v_E - v_reszta)),
                DETAIL = format('Pozycja %s.', p_UID);
        ELSIF v_reszta > 0 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV012',
                MESSAGE = format('Pozycja indeksu %s (WK %s) oddaje %s, a z pozycji, którą koryguje lub '
                                 'zwraca, pozostało do oddania %s.', p_Linia.Indeks, p_Linia.WK,
                                 trim_scale(v_E), trim_scale(v_E - v_reszta)),
                DETAIL = format('Pozycja %s.', p_Linia.WybranaDostawaUID);
        END IF;
        d_dost := n_dost;
        d_ilosc := n_ilosc;
        v_sprawdz := true;
    END IF;

    IF v_losuj THEN
        IF v_metoda = 3 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV002',
                MESSAGE = format('Pozycja indeksu %s (WK %s) musi wskazywać dostawę: magazyn %s wydaje według cen '
                                 'rzeczywistych.', p_Linia.Indeks, p_Linia.WK, c.Nr_Mag);
        END IF;
        -- Draw by the issue method from the deliveries received by the line's day that hold stock. The item's lock
        -- keeps other bookings away, so the rows read are current and only the deliveries taken from are updated.
        -- Deliveries carry the catalogue's spelling of the code, so they are found by its bytes.
        v_reszta := -v_E;
        IF v_metoda = 4 THEN
            v_cena_ew := Fn_CenaEwidencyjna(c.Nr_Mag, p_Linia.WK, p_Linia.Indeks, c.Data_wystawienia);
        END IF;
        -- Usually no delivery to draw on moved after the line's day: then the first deliveries in the method's order
        -- (50 suffice for nearly every line; newest first for LIFO) are read in one statement, and one update takes
        -- from those needed.
        -- Otherwise, or when 50 do not suffice, delivery by delivery below.
        SELECT coalesce(array_agg(s.ID ORDER BY s.n), '{}'), coalesce(array_agg(s.UID_MainTab ORDER BY s.n), '{}'),
               coalesce(array_agg(s.Stan ORDER BY s.n), '{}'), coalesce(array_agg(s.CenaZakupu ORDER BY s.n), '{}'),
               coalesce(array_agg(s.Pozniej ORDER BY s.n), '{}')
          INTO w_id, w_dost, w_stan, w_cena, w_pozniej
          FROM (SELECT s.ID, s.UID_MainTab, s.BO + s.PR AS Stan, s.CenaZakupu, s.OstatniRuch > v_dzien AS Pozniej,
                       row_number() OVER (ORDER BY CASE WHEN v_metoda = 2 THEN NULL ELSE s.Data_wystawienia END,
                                                   CASE WHEN v_metoda = 2 THEN s.Data_wystawienia END DESC,
                                                   CASE WHEN v_metoda = 2 THEN NULL ELSE s.Aktualizacja END,
                                                   CASE WHEN v_metoda = 2 THEN s.Aktualizacja END DESC,
                                                   CASE WHEN v_metoda = 2 THEN -s.ID ELSE s.ID END) AS n
                  FROM tblKartStanB s
                 WHERE s.Nr_Mag = c.Nr_Mag AND s.WK = p_Linia.WK AND s.IndeksC = v_indeks::text AND s.Otwarta
                   AND s.Data_wystawienia < v_koniec AND s.UID_MainTab <> p_UID) s
         WHERE s.n <= 50;
        w_ile := 0;
        w_szybko := true;
        FOR i IN 1 .. cardinality(w_id) LOOP
            EXIT WHEN v_reszta = 0;
            IF w_pozniej[i] THEN
                w_szybko := false;
                EXIT;
            END IF;
            v_dostepne := v_dostepne + w_stan[i];
            w_ile := i;
            w_stan[i] := least(v_reszta, w_stan[i]);
            v_reszta := v_reszta - w_stan[i];
            n_ilosc := n_ilosc || -w_stan[i];
        END LOOP;
        IF w_szybko AND v_reszta > 0 AND cardinality(w_id) = 50 THEN
            w_szybko := false;
        END IF;
        IF w_szybko AND w_ile > 0 THEN
            w_id := w_id[1:w_ile];
            w_dost := w_dost[1:w_ile];
            w_stan := w_stan[1:w_ile];
            UPDATE tblKartStanB s
               SET BO = s.BO - CASE WHEN v_nabo THEN w_stan[array_position(w_id, s.ID)] ELSE 0 END,
                   PR = s.PR - CASE WHEN v_nabo THEN 0 ELSE w_stan[array_position(w_id, s.ID)] END,
                   OstatniRuch = greatest(s.OstatniRuch, v_dzien)
             WHERE s.ID = ANY (w_id) AND s.BO + s.PR >= w_stan[array_position(w_id, s.ID)];
            GET DIAGNOSTICS w_zmienione = ROW_COUNT;
            IF w_zmienione <> w_ile THEN
                RAISE EXCEPTION USING ERRCODE = 'KV001',
                    MESSAGE = format('Stan dostawy indeksu %s (WK %s) w magazynie %s zmienił się w trakcie zapisu.',
                                     p_Linia.Indeks, p_Linia.WK, c.Nr_Mag);
            END IF;
            n_dost := n_dost || w_dost;
            n_cena := n_cena || CASE WHEN v_cena_ew IS NULL THEN w_cena[1:w_ile]
                                     ELSE array_fill(v_cena_ew::numeric, ARRAY[w_ile]) END;
            n_ustal := n_ustal || array_fill(v_metoda = 4, ARRAY[w_ile]);
            s_dost := s_dost || w_dost;
        END IF;
        IF NOT w_szybko THEN
            v_reszta := -v_E;
            v_dostepne := 0;
            n_ilosc := n_ilosc[1:cardinality(n_ilosc) - w_ile];
        END IF;
        IF w_szybko THEN
            NULL;
        ELSIF v_metoda = 2 THEN
            OPEN v_kursor FOR
                SELECT s.ID, s.UID_MainTab, s.BO + s.PR AS Stan, s.CenaZakupu, s.OstatniRuch > v_dzien AS Pozniej
                  FROM tblKartStanB s
                 WHERE s.Nr_Mag = c.Nr_Mag AND s.WK = p_Linia.WK AND s.IndeksC = v_indeks::text AND s.Otwarta
                   AND s.Data_wystawienia < v_koniec AND s.UID_MainTab <> p_UID
                 ORDER BY s.Data_wystawienia DESC, s.Aktualizacja DESC, s.ID DESC;
        ELSE
            OPEN v_kursor FOR
                SELECT s.ID, s.UID_MainTab, s.BO + s.PR AS Stan, s.CenaZakupu, s.OstatniRuch > v_dzien AS Pozniej
                  FROM tblKartStanB s
                 WHERE s.Nr_Mag = c.Nr_Mag AND s.WK = p_Linia.WK AND s.IndeksC = v_indeks::text AND s.Otwarta
                   AND s.Data_wystawienia < v_koniec AND s.UID_MainTab <> p_UID
                 ORDER BY s.Data_wystawienia, s.Aktualizacja, s.ID;
        END IF;
        LOOP
            EXIT WHEN w_szybko;
            FETCH v_kursor INTO v_dost;
            EXIT WHEN NOT FOUND;
            v_stan := v_dost.Stan;
            IF v_dost.Pozniej THEN
                v_stan := least(v_stan, (Fn_StanDostawyOd(v_dost.UID_MainTab, v_dzien, p_UID)).Stan);
            END IF;
            CONTINUE WHEN v_stan <= 0;
            v_dostepne := v_dostepne + v_stan;
            v_bierz := least(v_reszta, v_stan);
            IF v_nabo THEN
                UPDATE tblKartStanB SET BO = BO - v_bierz, OstatniRuch = greatest(OstatniRuch, v_dzien)
                 WHERE ID = v_dost.ID AND BO + PR >= v_bierz;
            ELSE
                UPDATE tblKartStanB SET PR = PR - v_bierz, OstatniRuch = greatest(OstatniRuch, v_dzien)
                 WHERE ID = v_dost.ID AND BO + PR >= v_bierz;
            END IF;
            IF NOT FOUND THEN
                RAISE EXCEPTION USING ERRCODE = 'KV001',
                    MESSAGE = format('Stan dostawy indeksu %s (WK %s) w magazynie %s zmienił się w trakcie zapisu.',
                                     p_Linia.Indeks, p_Linia.WK, c.Nr_Mag),
                    DETAIL = format('Dostawa %s.', v_dost.UID_MainTab);
            END IF;
            n_dost := n_dost || v_dost.UID_MainTab;
            n_ilosc := n_ilosc || -v_bierz;
            n_cena := n_cena || coalesce(v_cena_ew, v_dost.CenaZakupu);
            n_ustal := n_ustal || (v_metoda = 4);
            s_dost := s_dost || v_dost.UID_MainTab;
            v_reszta := v_reszta - v_bierz;
            EXIT WHEN v_reszta = 0;
        END LOOP;
        IF NOT w_szybko THEN
            CLOSE v_kursor;
        END IF;
        IF v_reszta > 0 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV001',
                MESSAGE = format('Za mały stan indeksu %s (WK %s) w magazynie %s na dzień %s: potrzeba %s, '
                                 'dostępne %s.', p_Linia.Indeks, p_Linia.WK, c.Nr_Mag, to_char(v_dzien, 'DD-MM-YYYY'),
                                 trim_scale(-v_E), trim_scale(v_dostepne));
        END IF;
    END IF;

    -- Book the rest: the new changes against what the line had added before, one change per delivery (increases
    -- first), refusing any that would leave a delivery below zero.
    IF cardinality(d_dost) > 0 OR NOT p_Nowa THEN
        FOR v_x IN
            SELECT d.UID_Dostawy, d.NaBO, sum(d.Ilosc) AS Ilosc
              FROM (SELECT u.d AS UID_Dostawy, v_nabo AS NaBO, u.q AS Ilosc FROM unnest(d_dost, d_ilosc) AS u(d, q)
                    UNION ALL
                    SELECT a.UID_Dostawy, a.NaBO, -a.Ilosc FROM tblDokTransSzczDostawy a
                     WHERE a.LiniaC = p_UID::text AND a.Ilosc > 0 AND NOT p_Nowa) d
             GROUP BY d.UID_Dostawy, d.NaBO
            HAVING sum(d.Ilosc) <> 0
             ORDER BY sum(d.Ilosc) DESC
        LOOP
            IF v_x.Ilosc > 0 THEN
                IF v_x.NaBO THEN
                    UPDATE tblKartStanB SET BO = BO + v_x.Ilosc, OstatniRuch = greatest(OstatniRuch, v_dzien)
                     WHERE UID_MainTab = v_x.UID_Dostawy;
                ELSE
                    UPDATE tblKartStanB SET PR = PR + v_x.Ilosc, OstatniRuch = greatest(OstatniRuch, v_dzien)
                     WHERE UID_MainTab = v_x.UID_Dostawy;
                END IF;
            ELSE
                IF v_x.NaBO THEN
                    UPDATE tblKartStanB SET BO = BO + v_x.Ilosc, OstatniRuch = greatest(OstatniRuch, v_dzien)
                     WHERE UID_MainTab = v_x.UID_Dostawy AND BO + PR + v_x.Ilosc >= 0;
                ELSE
                    UPDATE tblKartStanB SET PR = PR + v_x.Ilosc, OstatniRuch = greatest(OstatniRuch, v_dzien)
                     WHERE UID_MainTab = v_x.UID_Dostawy AND BO + PR + v_x.Ilosc >= 0;
                END IF;
                IF NOT FOUND THEN
                    SELECT s.Nr_Mag, s.WK, s.Indeks, s.BO + s.PR AS Stan INTO v_dost FROM tblKartStanB s
                     WHERE s.UID_MainTab = v_x.UID_Dostawy;
                    RAISE EXCEPTION USING ERRCODE = 'KV001',
                        MESSAGE = format('Za mały stan dostawy indeksu %s (WK %s) w magazynie %s: potrzeba %s, '
                                         'dostępne %s.', v_dost.Indeks, v_dost.WK, v_dost.Nr_Mag,
                                         trim_scale(-v_x.Ilosc), trim_scale(v_dost.Stan)),
                        DETAIL = format('Dostawa %s.', v_x.UID_Dostawy);
                END IF;
            END IF;
        END LOOP;
    END IF;

    -- The allocation rows now say what the line does.
    IF NOT p_Nowa THEN
        DELETE FROM tblDokTransSzczDostawy WHERE LiniaC = p_UID::text;
    END IF;
    IF cardinality(n_dost) > 0 THEN
        INSERT INTO tblDokTransSzczDostawy (UID_Linii, UID_Dostawy, Ilosc, NaBO, CenaZakupu, CenaUstalona, Nr_Mag, WK,
                                            Indeks, Data, Rozchod)
        SELECT p_UID, u.d, u.q, v_nabo, u.p, u.f, c.Nr_Mag, p_Linia.WK, v_indeks, v_dzien, v_kier = 'R'
          FROM unnest(n_dost, n_ilosc, n_cena, n_ustal) AS u(d, q, p, f);
        -- Every delivery moved above has its latest movement day set; one whose stock netted out unchanged has not.
        IF NOT p_Nowa THEN
            UPDATE tblKartStanB SET OstatniRuch = v_dzien WHERE UID_MainTab = ANY (n_dost) AND OstatniRuch < v_dzien;
        END IF;
    END IF;

    -- A delivery the line made and no longer makes goes away, unless other lines still book on it.
    IF NOT p_Nowa AND NOT v_wlasna THEN
        IF EXISTS (SELECT 1 FROM tblKartStanB WHERE UID_MainTab = p_UID) THEN
            IF EXISTS (SELECT 1 FROM tblDokTransSzczDostawy WHERE UID_Dostawy = p_UID) THEN
                SELECT Nr_Mag, WK, Indeks INTO v_dost FROM tblKartStanB WHERE UID_MainTab = p_UID;
                RAISE EXCEPTION USING ERRCODE = 'KV004',
                    MESSAGE = format('Dostawy indeksu %s (WK %s) w magazynie %s nie można usunąć ani zmienić: '
                                     'inne pozycje dokumentów z niej korzystają.', v_dost.Indeks, v_dost.WK,
                                     v_dost.Nr_Mag),
                    DETAIL = format('Dostawa %s.', p_UID);
            END IF;
            DELETE FROM tblKartStanB WHERE UID_MainTab = p_UID;
        END IF;
    END IF;

    IF NOT v_sprawdz THEN
        RETURN;
    END IF;
    -- What sp_KsiegujPozycje_Sprawdz checks once the whole transaction is booked: every delivery the line now
    -- leaves with less on some day than before (unless that was checked while drawing), from the first such day;
    -- and every delivery into which the line's issue document now puts more back than before.
    -- Only deliveries moved on a later day, or holding returns, can break the rules.
    RETURN QUERY
        SELECT x.d, x.od, false
          FROM (SELECT y.d, min(y.t) AS od
                  FROM (SELECT z.d, z.t FROM (SELECT u.d, v_dzien AS t, u.q FROM unnest(n_dost, n_ilosc) AS u(d, q)
                                              UNION ALL
                                              SELECT o.d, o.t, -o.q FROM unnest(o_dost, o_data, o_ilosc) AS o(d, t, q)) z
                         WHERE NOT (z.d = ANY (s_dost))
                         GROUP BY z.d, z.t
                        HAVING sum(z.q) < 0) y
                 GROUP BY y.d) x
          JOIN tblKartStanB s ON s.UID_MainTab = x.d AND s.OstatniRuch > x.od
        UNION ALL
        SELECT y.d, NULL::date, true
          FROM (SELECT u.d, u.q FROM unnest(n_dost, n_ilosc) AS u(d, q) WHERE v_kier = 'R'
                UNION ALL
                SELECT o.d, -o.q FROM unnest(o_dost, o_ilosc, o_rozchod) AS o(d, q, r) WHERE o.r) y
         WHERE y.d <> p_UID
         GROUP BY y.d
        HAVING sum(y.q) > 0
           AND EXISTS (SELECT 1 FROM tblDokTransSzczDostawy a
                        WHERE a.UID_Dostawy = y.d AND a.Rozchod AND a.Ilosc > 0 AND a.UID_Linii <> a.UID_Dostawy);
END;
$$;

REVOKE ALL ON FUNCTION sp_KsiegujPozycje(citext, tblDokTransSzcz, boolean, boolean, record) FROM PUBLIC;
GRANT EXECUTE ON FUNCTION sp_KsiegujPozycje(citext, tblDokTransSzcz, boolean, boolean, record) TO kalvero_silnik;
