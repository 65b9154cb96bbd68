-- The realised quantities of order lines (customer and own orders alike) reckoned again from the documents that
-- realise them: every writer of what they count comes here (a line of a stock document written, changed or deleted,
-- with its document or alone; a document counted into an order), and none adds or takes a difference of its own, so
-- a path that changes a document in a way no one foresaw still ends with the count the documents hold.
--
-- An order line has realised what it realised before documents were counted (ZrealizowanoBO, kept from before the
-- count) and what stock lines hold for it: each line of a document counted into its order (tblZamowieniaDokumenty)
-- that names it (UID_Zrodla), and each line that names such a line (a correction's "było" and "winno być") or names
-- a line named so (a correction of a correction). A line counts only with the order line's item and in the order's
-- warehouse; it counts its quantity with its sign (WskaznikZmiany: "było" takes back) in the order's direction (an
-- issue for a customer's order, a receipt for an own order), and against it in the other direction.
--
-- The orders are locked first, by key, and then their lines, as the issue and receipt routines lock them: what an
-- issue reads as left of a line is what the documents leave, and writers of one order queue instead of deadlocking.
-- The routines that count call this after every lock of their own documents and lines. A count below zero (a return
-- of more than was realised) is refused naming the order line. An order the issue marked realised (status 3) is in
-- progress again (or waiting, nothing realised) once the documents leave something of it. Only orders of the login's
-- warehouses are counted: a login's document counts into no order it may not write. Runs as the engine's role, which
-- alone writes realised quantities; no login calls it.
CREATE OR REPLACE FUNCTION sp_ZamowieniePrzelicz(p_Pozycje citext[])
RETURNS void
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
-- The joins as written: from the order lines to the stock lines naming them (by that index alone), and only then to
-- their documents, so the work is what the lines hold, whatever the statistics say of a table just written to.
SET join_collapse_limit = 1
AS $$
DECLARE
    v_mag integer[];
    v_zam citext[];
    v_zamw citext[];
    v_uid citext[];
    v_ilosc numeric[];
    v_wlasna boolean[];
    v_zle record;
BEGIN
    IF coalesce(cardinality(p_Pozycje), 0) = 0 THEN
        RETURN;
    END IF;
    v_mag := Fn_MagazynyUzytkownika();
    SELECT coalesce(array_agg(DISTINCT s.MainUID), '{}') INTO v_zam
      FROM tblZamowieniaSzcz s JOIN tblZamowienia z ON z.UID = s.MainUID
     WHERE s.UID = ANY (p_Pozycje) AND z.Dok_NrMag = ANY (v_mag);
    SELECT coalesce(array_agg(DISTINCT s.UIDMain), '{}') INTO v_zamw
      FROM tblZamowieniaWlasneSzcz s JOIN tblZamowieniaWlasne z ON z.UID = s.UIDMain
     WHERE s.UID = ANY (p_Pozycje) AND z.NrMagDostawy = ANY (v_mag);
    IF cardinality(v_zam) + cardinality(v_zamw) = 0 THEN
        RETURN;
    END IF;
    PERFORM 1 FROM tblZamowienia z WHERE z.UID = ANY (v_zam) ORDER BY z.UID FOR UPDATE;
    PERFORM 1 FROM tblZamowieniaWlasne z WHERE z.UID = ANY (v_zamw) ORDER BY z.UID FOR UPDATE;
    PERFORM 1 FROM tblZamowieniaSzcz s WHERE s.UID = ANY (p_Pozycje) AND s.MainUID = ANY (v_zam)
     ORDER BY s.UID FOR UPDATE;
    PERFORM 1 FROM tblZamowieniaWlasneSzcz s WHERE s.UID = ANY (p_Pozycje) AND s.UIDMain = ANY (v_zamw)
     ORDER BY s.UID FOR UPDATE;

    WITH RECURSIVE poz AS (
        SELECT s.UID, s.MainUID AS Zam, s.WK, s.Indeks, z.Dok_NrMag AS NrMag, -1 AS Znak,
               coalesce(s.ZrealizowanoBO, 0) AS BO, false AS Wlasna
          FROM tblZamowieniaSzcz s JOIN tblZamowienia z ON z.UID = s.MainUID
         WHERE s.UID = ANY (p_Pozycje) AND s.MainUID = ANY (v_zam)
        UNION ALL
        SELECT s.UID, s.UIDMain, s.WK, s.Indeks, z.NrMagDostawy, 1, coalesce(s.ZrealizowanoBO, 0), true
          FROM tblZamowieniaWlasneSzcz s JOIN tblZamowieniaWlasne z ON z.UID = s.UIDMain
         WHERE s.UID = ANY (p_Pozycje) AND s.UIDMain = ANY (v_zamw)),
    -- The direction of each code of the orders' warehouses, read once: +1 a receipt, -1 an issue.
    kody AS (
        SELECT k.Nr_Mag, k.KodDok, CASE Fn_KierunekDok(k.Rodzaj) WHEN 'P' THEN 1 WHEN 'R' THEN -1 ELSE 0 END AS Znak
          FROM tslKodyDok k WHERE k.Nr_Mag IN (SELECT DISTINCT p.NrMag FROM poz p)),
    -- The lines that hold something for each order line: those of its order's documents naming it, then whatever
    -- names a line already found. Every stock line names one source, so each is found at most once. A line is
    -- looked up by what it names alone (the fence keeps the planner from reading all lines of the item instead).
    linie(Poz, UID, Ilosc) AS (
        SELECT p.UID, x.UID, p.Znak * k.Znak * x.WskaznikZmiany * x.IloscBrutto
          FROM poz p
          JOIN LATERAL (SELECT y.UID, y.UID_MainTab, y.WK, y.Indeks, y.WskaznikZmiany, y.IloscBrutto
                          FROM tblDokTransSzcz y WHERE y.UID_Zrodla = p.UID OFFSET 0) x
            ON x.WK = p.WK AND x.Indeks = p.Indeks
          JOIN tblZamowieniaDokumenty d ON d.UID_Dok = x.UID_MainTab AND d.UID_Zam = p.Zam
          JOIN tblDokTrans h ON h.UID = x.UID_MainTab AND h.Nr_Mag = p.NrMag
          JOIN kody k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
        UNION ALL
        SELECT l.Poz, c.UID, p.Znak * k.Znak * c.WskaznikZmiany * c.IloscBrutto
          FROM linie l
          JOIN poz p ON p.UID = l.Poz
          JOIN LATERAL (SELECT y.UID, y.UID_MainTab, y.WK, y.Indeks, y.WskaznikZmiany, y.IloscBrutto
                          FROM tblDokTransSzcz y WHERE y.UID_Zrodla = l.UID OFFSET 0) c
            ON c.WK = p.WK AND c.Indeks = p.Indeks
          JOIN tblDokTrans h ON h.UID = c.UID_MainTab AND h.Nr_Mag = p.NrMag
          JOIN kody k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok)
    SELECT array_agg(n.UID ORDER BY n.UID), array_agg(n.Ilosc ORDER BY n.UID), array_agg(n.Wlasna ORDER BY n.UID)
      INTO v_uid, v_ilosc, v_wlasna
      FROM (SELECT p.UID, p.Wlasna, p.BO + coalesce(sum(l.Ilosc), 0) AS Ilosc
              FROM poz p LEFT JOIN linie l ON l.Poz = p.UID
             GROUP BY p.UID, p.Wlasna, p.BO) n;

    SELECT u.uid, u.ilosc, u.wlasna INTO v_zle
      FROM unnest(v_uid, v_ilosc, v_wlasna) AS u(uid, ilosc, wlasna) WHERE u.ilosc < 0 ORDER BY u.uid LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV440',
            MESSAGE = format('%s: zrealizowana ilość byłaby ujemna (%s). Dokumenty nie mogą zwrócić więcej, niż '
                             'zrealizowano.',
                             CASE WHEN v_zle.wlasna
                                  THEN (SELECT Fn_NazwaPozycjiZamowienia(true, s.UIDMain, NULL, s.Indeks)
                                          FROM tblZamowieniaWlasneSzcz s WHERE s.UID = v_zle.uid)
                                  ELSE (SELECT Fn_NazwaPozycjiZamowienia(false, s.MainUID, s.PozZam, s.Indeks)
                                          FROM tblZamowieniaSzcz s WHERE s.UID = v_zle.uid) END,
                             replace(trim_scale(v_zle.ilosc)::text, '.', ',')),
            DETAIL = format('Pozycja zamówienia %s.', v_zle.uid);
    END IF;

    UPDATE tblZamowieniaWlasneSzcz s SET IlZreal = u.ilosc
      FROM unnest(v_uid, v_ilosc, v_wlasna) AS u(uid, ilosc, wlasna)
     WHERE u.wlasna AND s.UID = u.uid AND s.IlZreal IS DISTINCT FROM u.ilosc;
    WITH z AS (
        UPDATE tblZamowieniaSzcz s SET IloscZrealizowana = u.ilosc
          FROM unnest(v_uid, v_ilosc, v_wlasna) AS u(uid, ilosc, wlasna)
         WHERE NOT u.wlasna AND s.UID = u.uid AND s.IloscZrealizowana IS DISTINCT FROM u.ilosc
        RETURNING s.MainUID)
    SELECT coalesce(array_agg(DISTINCT z.MainUID), '{}') INTO v_zam FROM z;
    UPDATE tblZamowienia z
       SET Status = CASE WHEN EXISTS (SELECT 1 FROM tblZamowieniaSzcz s
                                       WHERE s.MainUID = z.UID AND coalesce(s.IloscZrealizowana, 0) <> 0)
                         THEN 2 ELSE 1 END
     WHERE z.UID = ANY (v_zam) AND z.Status = 3
       AND (SELECT sum(s.IloscZamawiana - coalesce(s.IloscZrealizowana, 0)) FROM tblZamowieniaSzcz s
             WHERE s.MainUID = z.UID) > 0;
END;
$$;

ALTER FUNCTION sp_ZamowieniePrzelicz(citext[]) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION sp_ZamowieniePrzelicz(citext[]) FROM PUBLIC;
