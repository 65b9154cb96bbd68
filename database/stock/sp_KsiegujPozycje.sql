-- Brings the stock bookings of one document line in line with the line as it now stands (p_Linia), or with its
-- removal (p_Linia NULL). Every writer reaches it through the line and header triggers.
--
-- The line's effect on stock is E = direction (+1 receipt, -1 issue) x WskaznikZmiany x IloscBrutto:
-- * a line naming a delivery (WybranaDostawaUID other than its own UID) moves E on that delivery: returns to it,
--   returns to the supplier from it, issues from it, "było"/"winno być" correction lines;
-- * a line naming none that adds stock (a receipt line, or a return that names no delivery) makes its own delivery
--   keyed by its UID, opening balances (function 12) on BO and the rest on PR;
-- * a line naming none that takes stock draws from the deliveries the warehouse's issue method picks: 1 FIFO oldest
--   first, 2 LIFO newest first, 4 FIFO order valued at the item's fixed price; under 3 (actual prices) the line must
--   name its delivery;
-- * lines of service card files (TypKartoteki 2) and of codes that are neither receipts nor issues move nothing.
--
-- What the line did before is read back from its allocation rows, so a change or a delete reverses exactly that.
-- p_Pelne false only refreshes the data of the line's own delivery (date, price, batch, expiry) without moving stock.
-- p_Nowa: the line was just inserted and has no bookings yet, which spares the look-ups of earlier bookings.
CREATE OR REPLACE FUNCTION sp_KsiegujPozycje(p_UID citext, p_Linia tblDokTransSzcz, p_Pelne boolean DEFAULT true,
                                             p_Nowa boolean DEFAULT false)
RETURNS void
LANGUAGE plpgsql AS $$
DECLARE
    c record;
    v_dost record;
    v_x record;
    v_kier char(1);
    v_E numeric;
    v_nabo boolean := false;
    v_metoda integer;
    v_wlasna boolean := false;
    v_cena numeric(19, 4);
    v_cena_ew numeric(19, 4);
    v_reszta numeric;
    v_bierz numeric;
    v_nowa boolean := false;
    -- The line's new allocation rows.
    n_dost citext[] := '{}';
    n_ilosc numeric[] := '{}';
    n_cena numeric[] := '{}';
    n_ustal boolean[] := '{}';
    -- Changes of delivery stock still to be booked (draws are booked as they are made).
    d_dost citext[] := '{}';
    d_ilosc numeric[] := '{}';
BEGIN
    IF p_Linia.UID IS NOT NULL THEN
        SELECT h.Nr_Mag, h.KodDok, h.Data_wystawienia, h.Nr_dokum, h.Kurs, k.Rodzaj, k.FnDok, k.Symbol,
               m.MetodaRozchodu, m.ProwadzicPartie, m.MaskaPartii, km.TypKartoteki, ko.BezPartii,
               ko.Indeks AS IndeksKartoteki
          INTO c
          FROM tblDokTrans h
          JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
          JOIN tslMagazyn m ON m.Nr_Mag = h.Nr_Mag
          LEFT JOIN tslKartMag km ON km.WK = p_Linia.WK
          LEFT JOIN tblKartOp ko ON ko.WK = p_Linia.WK AND ko.Indeks = p_Linia.Indeks
         WHERE h.UID = p_Linia.UID_MainTab;
        v_kier := Fn_KierunekDok(c.Rodzaj);
        IF v_kier IS NOT NULL AND coalesce(c.TypKartoteki, 1) <> 2 THEN
            v_E := CASE v_kier WHEN 'P' THEN 1 ELSE -1 END * p_Linia.WskaznikZmiany * p_Linia.IloscBrutto;
            v_nabo := c.FnDok = 12;
            v_metoda := c.MetodaRozchodu;
            v_wlasna := p_Linia.WybranaDostawaUID = p_UID AND v_E >= 0 AND (v_kier = 'P' OR v_E > 0);
        END IF;
    END IF;

    IF NOT p_Pelne THEN
        IF v_wlasna THEN
            PERFORM sp_KsiegujPozycje_DaneDostawy(p_UID, p_Linia, c, v_kier, false, false);
        END IF;
        RETURN;
    END IF;

    -- Give back what the line took from deliveries: adding stock back can never fail. What it added stays pending
    -- and is netted against the new bookings below, so editing a receipt whose goods were partly issued only fails
    -- when the new quantity itself is too small.
    IF NOT p_Nowa THEN
        FOR v_x IN SELECT UID_Dostawy, NaBO, sum(Ilosc) AS Ilosc FROM tblDokTransSzczDostawy
                    WHERE UID_Linii = p_UID AND Ilosc < 0 GROUP BY UID_Dostawy, NaBO LOOP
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
    ELSIF p_Linia.WybranaDostawaUID <> p_UID THEN
        SELECT UID_MainTab, Nr_Mag, WK, Indeks, CenaZakupu INTO v_dost
          FROM tblKartStanB WHERE UID_MainTab = p_Linia.WybranaDostawaUID FOR UPDATE;
        IF NOT FOUND THEN
            RAISE EXCEPTION USING ERRCODE = 'KV003',
                MESSAGE = format('Pozycja indeksu %s (WK %s) wskazuje dostawę, której nie ma.', p_Linia.Indeks,
                                 p_Linia.WK),
                DETAIL = format('WybranaDostawaUID = %s', p_Linia.WybranaDostawaUID);
        END IF;
        IF v_dost.Nr_Mag <> c.Nr_Mag OR v_dost.WK <> p_Linia.WK OR v_dost.Indeks <> p_Linia.Indeks THEN
            RAISE EXCEPTION USING ERRCODE = 'KV003',
                MESSAGE = format('Wskazana dostawa nie dotyczy indeksu %s (WK %s) w magazynie %s.', p_Linia.Indeks,
                                 p_Linia.WK, c.Nr_Mag),
                DETAIL = format('Dostawa %s: indeks %s (WK %s), magazyn %s.', v_dost.UID_MainTab, v_dost.Indeks,
                                v_dost.WK, v_dost.Nr_Mag);
        END IF;
        v_cena := v_dost.CenaZakupu;
        IF v_E < 0 AND v_metoda = 4 THEN
            v_cena := Fn_CenaEwidencyjna(c.Nr_Mag, p_Linia.WK, p_Linia.Indeks, c.Data_wystawienia);
        END IF;
        n_dost := ARRAY[v_dost.UID_MainTab];
        n_ilosc := ARRAY[v_E];
        n_cena := ARRAY[v_cena];
        n_ustal := ARRAY[v_E < 0 AND v_metoda = 4];
        d_dost := n_dost;
        d_ilosc := n_ilosc;
    ELSIF v_metoda = 3 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV002',
            MESSAGE = format('Pozycja indeksu %s (WK %s) musi wskazywać dostawę: magazyn %s wydaje według cen '
                             'rzeczywistych.', p_Linia.Indeks, p_Linia.WK, c.Nr_Mag);
    ELSE
        -- Draw by the issue method from the deliveries that hold stock. Each is locked as it is read, so a
        -- concurrent writer drawing from the same delivery waits and then sees what is left; what is taken is at
        -- most what the locked row holds, so it is booked at once.
        v_reszta := -v_E;
        IF v_metoda = 4 THEN
            v_cena_ew := Fn_CenaEwidencyjna(c.Nr_Mag, p_Linia.WK, p_Linia.Indeks, c.Data_wystawienia);
        END IF;
        FOR v_dost IN
            SELECT UID_MainTab, BO + PR AS Stan, CenaZakupu FROM tblKartStanB
             WHERE Nr_Mag = c.Nr_Mag AND WK = p_Linia.WK AND Indeks = p_Linia.Indeks AND BO + PR > 0
               AND UID_MainTab <> p_UID
             ORDER BY CASE WHEN v_metoda = 2 THEN NULL ELSE Data_wystawienia END,
                      CASE WHEN v_metoda = 2 THEN NULL ELSE Aktualizacja END,
                      CASE WHEN v_metoda = 2 THEN NULL ELSE ID END,
                      CASE WHEN v_metoda = 2 THEN Data_wystawienia END DESC,
                      CASE WHEN v_metoda = 2 THEN Aktualizacja END DESC,
                      CASE WHEN v_metoda = 2 THEN ID END DESC
               FOR UPDATE
        LOOP
            v_bierz := least(v_reszta, v_dost.Stan);
            IF v_nabo THEN
                UPDATE tblKartStanB SET BO = BO - v_bierz WHERE UID_MainTab = v_dost.UID_MainTab;
            ELSE
                UPDATE tblKartStanB SET PR = PR - v_bierz WHERE UID_MainTab = v_dost.UID_MainTab;
            END IF;
            n_dost := n_dost || v_dost.UID_MainTab;
            n_ilosc := n_ilosc || -v_bierz;
            n_cena := n_cena || coalesce(v_cena_ew, v_dost.CenaZakupu);
            n_ustal := n_ustal || (v_metoda = 4);
            v_reszta := v_reszta - v_bierz;
            EXIT WHEN v_reszta = 0;
        END LOOP;
        IF v_reszta > 0 THEN
            RAISE EXCEPTION USING ERRCODE = 'KV001',
                MESSAGE = format('Za mały stan indeksu %s (WK %s) w magazynie %s: potrzeba %s, dostępne %s.',
                                 p_Linia.Indeks, p_Linia.WK, c.Nr_Mag, trim_scale(-v_E),
                                 trim_scale(-v_E - v_reszta));
        END IF;
    END IF;

    -- Book the rest: the new changes against what the line had added before, one change per delivery (increases
    -- first), refusing any that would leave a delivery below zero.
    IF cardinality(d_dost) > 0 OR NOT p_Nowa THEN
        FOR v_x IN
            SELECT d.UID_Dostawy, d.NaBO, sum(d.Ilosc) AS Ilosc
              FROM (SELECT u.d AS UID_Dostawy, v_nabo AS NaBO, u.q AS Ilosc FROM unnest(d_dost, d_ilosc) AS u(d, q)
                    UNION ALL
                    SELECT UID_Dostawy, NaBO, -Ilosc FROM tblDokTransSzczDostawy
                     WHERE UID_Linii = p_UID AND Ilosc > 0 AND NOT p_Nowa) d
             GROUP BY d.UID_Dostawy, d.NaBO
            HAVING sum(d.Ilosc) <> 0
             ORDER BY sum(d.Ilosc) DESC
        LOOP
            IF v_x.Ilosc > 0 THEN
                IF v_x.NaBO THEN
                    UPDATE tblKartStanB SET BO = BO + v_x.Ilosc WHERE UID_MainTab = v_x.UID_Dostawy;
                ELSE
                    UPDATE tblKartStanB SET PR = PR + v_x.Ilosc WHERE UID_MainTab = v_x.UID_Dostawy;
                END IF;
            ELSE
                IF v_x.NaBO THEN
                    UPDATE tblKartStanB SET BO = BO + v_x.Ilosc
                     WHERE UID_MainTab = v_x.UID_Dostawy AND BO + PR + v_x.Ilosc >= 0;
                ELSE
                    UPDATE tblKartStanB SET PR = PR + v_x.Ilosc
                     WHERE UID_MainTab = v_x.UID_Dostawy AND BO + PR + v_x.Ilosc >= 0;
                END IF;
                IF NOT FOUND THEN
                    SELECT Nr_Mag, WK, Indeks, BO + PR AS Stan INTO v_dost FROM tblKartStanB
                     WHERE UID_MainTab = v_x.UID_Dostawy;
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
        DELETE FROM tblDokTransSzczDostawy WHERE UID_Linii = p_UID;
    END IF;
    IF cardinality(n_dost) > 0 THEN
        INSERT INTO tblDokTransSzczDostawy (UID_Linii, UID_Dostawy, Ilosc, NaBO, CenaZakupu, CenaUstalona)
        SELECT p_UID, u.d, u.q, v_nabo, u.p, u.f FROM unnest(n_dost, n_ilosc, n_cena, n_ustal) AS u(d, q, p, f);
    END IF;

    -- A delivery the line made and no longer makes goes away, unless other lines still book on it.
    IF NOT p_Nowa AND NOT v_wlasna AND EXISTS (SELECT 1 FROM tblKartStanB WHERE UID_MainTab = p_UID) THEN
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
END;
$$;
