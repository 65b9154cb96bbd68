-- Issues chosen lines of a customer order in one go: an auto-numbered issue header with sale function under the
-- given code, one line per chosen order line (its order line UID, the quantity and the net price in p_Linie, a JSON
-- array of {"UID", "Ilosc", "Cena", "Pozycja", "Pozostalo", "WK", "Indeks"}), booked by the stock engine before the
-- end, the issued quantities added to the order's lines, and the order marked realised (3) once nothing is left; a
-- line under the client's own code carries its quantity in that code's unit (Fn_IloscKlienta). A line the engine
-- refuses aborts the whole issue, naming the line; nothing is written then. Returns the document's number.
-- What is left of each line is read under the order's lock, taken once the document's header is written (and its
-- number's series held), as every writer of a document takes them: a line issued above it (typed so, or taken
-- meanwhile by another user's issue, whose "Pozostalo" the caller saw) is refused with KV041 unless p_Ponad confirms
-- it. Each line is checked under its lock as the order is: a line changed (its item, client code or discount) or
-- deleted by another user since it was read, or whose item is not the one the user saw ("WK", "Indeks", when the
-- list gives them), is refused with KV442 naming it.
-- The shape before the confirmation argument goes, so that a call without it is not ambiguous.
DROP FUNCTION IF EXISTS sp_WydanieZZamowienia(text, text, integer, date, jsonb);
CREATE OR REPLACE FUNCTION sp_WydanieZZamowienia(p_ZamUID text, p_DokUID text, p_KodDok integer, p_Data date,
                                                 p_Linie jsonb, p_Ponad boolean DEFAULT false)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_zam record;
    v_poz record;
    v_nr integer;
    v_ile bigint;
    v_data date := Fn_SprawdzDate(p_Data);
    v_reszta text;
    v_ilosc text;
    v_linia citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans', 'tblDokTransSzcz', 'tblZamowienia', 'tblZamowieniaSzcz');
    SELECT z.Nr, z.Dok_NrMag, z.IDOdbiorcy, z.NrZamKlienta, z.Data, z.TerminRealizacji INTO v_zam
      FROM tblZamowienia z WHERE z.UID = p_ZamUID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma takiego zamówienia.';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tslKodyDok k
                    WHERE k.Nr_Mag = v_zam.Dok_NrMag AND k.KodDok = p_KodDok AND k.Rodzaj = 2 AND k.FnDok = 2
                      AND k.AutoNum AND NOT k.Wycofany) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Wybierz kod dokumentu rozchodu.';
    END IF;
    -- The chosen order lines with their quantities, read before anything is written; lines of another order
    -- are refused.
    CREATE TEMP TABLE IF NOT EXISTS tmpWydanieZZam (UID citext, WK smallint, Indeks citext, IndeksKlienta varchar,
                                                    PozZam varchar, Ilosc numeric, Cena numeric, Lp bigint,
                                                    Widziane text, UpustProcent numeric, WidzianeWK text,
                                                    WidzianeIndeks citext)
        ON COMMIT DROP;
    TRUNCATE tmpWydanieZZam;
    INSERT INTO tmpWydanieZZam
    SELECT s.UID, s.WK, s.Indeks, s.IndeksKlienta, left(coalesce(nullif(e.x ->> 'Pozycja', ''), s.PozZam), 5),
           Fn_LiczbaPozycji(e.x ->> 'Ilosc', coalesce(s.PozZam, e.n::text), false),
           Fn_LiczbaPozycji(e.x ->> 'Cena', coalesce(s.PozZam, e.n::text), true), e.n, e.x ->> 'Pozostalo',
           s.UpustProcent, e.x ->> 'WK', (e.x ->> 'Indeks')::citext
      FROM jsonb_array_elements(Fn_SprawdzListe(p_Linie)) WITH ORDINALITY AS e(x, n)
      LEFT JOIN tblZamowieniaSzcz s ON s.UID = (e.x ->> 'UID')::citext AND s.MainUID = p_ZamUID::citext;
    -- A line the user saw (its item given) and that is gone was deleted meanwhile; any other is no line of the order.
    SELECT t.PozZam, t.WidzianeIndeks INTO v_poz FROM tmpWydanieZZam t WHERE t.UID IS NULL ORDER BY t.Lp LIMIT 1;
    IF FOUND AND v_poz.WidzianeIndeks IS NOT NULL THEN
        PERFORM sp_ZamowienieZmienioneOdmowa(Fn_NazwaPozycjiZamowienia(false, p_ZamUID, v_poz.PozZam,
                                                                       v_poz.WidzianeIndeks));
    ELSIF FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Pozycja nie należy do tego zamówienia.';
    END IF;
    INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_Dokum, Data_Wystawienia, IDOdbiorcy, UID, Waluta, Opis, IDOdbWew,
                             Zamowienie, ZamNr, ZamowienieZDnia, ZamowienieNaDzien)
    VALUES (v_zam.Dok_NrMag, p_KodDok, 0, v_data, v_zam.IDOdbiorcy, p_DokUID::citext, Fn_WalutaKrajowa(),
            'Zamowienie nr: ' || v_zam.Nr, NULL, left(v_zam.NrZamKlienta, 30), v_zam.Nr, v_zam.Data,
            v_zam.Data + make_interval(days => v_zam.TerminRealizacji));
    -- The order is locked once the document is written: a document's number is taken before the order its lines
    -- count into, whoever writes it (a correction, an issue typed by hand), so writers queue instead of deadlocking.
    -- An order changed in between is not issued from what was read of it.
    PERFORM 1 FROM tblZamowienia z
     WHERE z.UID = p_ZamUID::citext
       AND (z.Nr, z.Dok_NrMag, z.IDOdbiorcy, z.NrZamKlienta, z.Data, z.TerminRealizacji)
           IS NOT DISTINCT FROM (v_zam.Nr, v_zam.Dok_NrMag, v_zam.IDOdbiorcy, v_zam.NrZamKlienta, v_zam.Data,
                                 v_zam.TerminRealizacji)
       FOR UPDATE;
    IF NOT FOUND THEN
        PERFORM sp_ZamowienieZmienioneOdmowa();
    END IF;
    -- The engine counts the document into the order before its lines are written, so that their writing counts them
    -- once, as any later change of them does.
    PERFORM sp_ZamowienieZrealizowane(p_ZamUID, p_DokUID);
    PERFORM 1 FROM tblZamowieniaSzcz s JOIN tmpWydanieZZam t ON t.UID = s.UID ORDER BY s.UID FOR UPDATE OF s;
    -- Each line as the header: what the document takes of it (item, client code, discount) as it was read, and its
    -- item as the user saw it.
    SELECT t.PozZam, coalesce(t.WidzianeIndeks, t.Indeks) AS Indeks INTO v_poz
      FROM tmpWydanieZZam t
      LEFT JOIN tblZamowieniaSzcz s ON s.UID = t.UID AND s.MainUID = p_ZamUID::citext
     WHERE s.UID IS NULL
        OR (s.WK, s.Indeks, s.IndeksKlienta, s.UpustProcent)
           IS DISTINCT FROM (t.WK, t.Indeks, t.IndeksKlienta, t.UpustProcent)
        OR t.WidzianeWK <> t.WK::text OR t.WidzianeIndeks <> t.Indeks
     ORDER BY t.Lp LIMIT 1;
    IF FOUND THEN
        PERFORM sp_ZamowienieZmienioneOdmowa(Fn_NazwaPozycjiZamowienia(false, p_ZamUID, v_poz.PozZam, v_poz.Indeks));
    END IF;
    IF NOT coalesce(p_Ponad, false) THEN
        SELECT s.PozZam, s.Indeks, greatest(s.IloscZamawiana - coalesce(s.IloscZrealizowana, 0), 0) AS Reszta,
               t.Ilosc, t.Widziane INTO v_poz
          FROM tblZamowieniaSzcz s
          JOIN (SELECT UID, sum(Ilosc) AS Ilosc, min(Widziane) AS Widziane FROM tmpWydanieZZam GROUP BY UID) t
            ON t.UID = s.UID
         WHERE t.Ilosc > s.IloscZamawiana - coalesce(s.IloscZrealizowana, 0)
         ORDER BY s.PozZam, s.UID LIMIT 1;
        IF FOUND THEN
            v_reszta := replace(trim_scale(v_poz.Reszta)::text, '.', ',');
            v_ilosc := replace(trim_scale(v_poz.Ilosc)::text, '.', ',');
            IF v_poz.Widziane ~ '^[0-9]+([.][0-9]+)?$' AND v_poz.Widziane::numeric > v_poz.Reszta THEN
                RAISE EXCEPTION USING ERRCODE = 'KV041',
                    MESSAGE = format('Pozycję %s (%s) wydał w międzyczasie inny użytkownik: '
                                     'do wydania pozostało %s, wydajesz %s.', coalesce(v_poz.PozZam, ''), v_poz.Indeks, v_reszta, v_ilosc);
            END IF;
            RAISE EXCEPTION USING ERRCODE = 'KV041',
                MESSAGE = format('Pozycja %s (%s): wydajesz %s, a do wydania pozostało %s.',
                                 coalesce(v_poz.PozZam, ''), v_poz.Indeks, v_ilosc, v_reszta);
        END IF;
    END IF;
    BEGIN
        -- All lines in one statement, booked by the engine together; each keeps its order line's discount, so the
        -- client is issued what was ordered at the price agreed.
        INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, IloscKlienta, IndeksKlienta, Cena,
                                     CenaBrutto, VAT, UpustProcent, WskaznikZmiany, WybranaDostawaUID, PozZam,
                                     UID_Zrodla)
        SELECT t.NowyUID, p_DokUID::citext, t.WK, t.Indeks, t.Ilosc,
               Fn_IloscKlienta(v_zam.IDOdbiorcy, t.WK, t.Indeks, nullif(t.IndeksKlienta, ''), t.Ilosc),
               nullif(t.IndeksKlienta, ''), t.Cena,
               round(t.Cena * (1 + coalesce(Fn_StawkaVAT(k.VAT), 0) / 100), 2), k.VAT, t.UpustProcent, 1, t.NowyUID,
               nullif(t.PozZam, ''), t.UID
          FROM (SELECT ('{' || upper(gen_random_uuid()::text) || '}')::citext AS NowyUID, w.* FROM tmpWydanieZZam w) t
          JOIN tblKartOp k ON k.WK = t.WK AND k.Indeks = t.Indeks
         ORDER BY t.Lp;
        GET DIAGNOSTICS v_ile = ROW_COUNT;
        IF v_ile <> (SELECT count(*) FROM tmpWydanieZZam) THEN
            RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Nie ma indeksu w kartotece.';
        END IF;
        SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE;
    EXCEPTION WHEN OTHERS THEN
        -- Refused as a whole: once more line by line, each booked as it is written, to name the refused line.
        SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE;
        FOR v_poz IN SELECT * FROM tmpWydanieZZam ORDER BY Lp LOOP
            BEGIN
                v_linia := sp_DodajTowarZeZlecenia(p_DokUID, v_poz.WK, v_poz.Indeks, v_poz.Ilosc, v_poz.Cena, '',
                                                   v_poz.PozZam, v_poz.IndeksKlienta);
                UPDATE tblDokTransSzcz SET UpustProcent = v_poz.UpustProcent, UID_Zrodla = v_poz.UID
                 WHERE UID = v_linia;
            EXCEPTION WHEN OTHERS THEN
                RAISE EXCEPTION USING ERRCODE = 'KV030',
                    MESSAGE = format('Pozycja %s (%s): %s', coalesce(v_poz.PozZam, ''), v_poz.Indeks, SQLERRM);
            END;
        END LOOP;
    END;
    SET CONSTRAINTS toolKsiegowanie_Ksieguj DEFERRED;
    UPDATE tblZamowienia z SET Status = 3
     WHERE z.UID = p_ZamUID::citext
       AND (SELECT sum(s.IloscZamawiana - coalesce(s.IloscZrealizowana, 0)) FROM tblZamowieniaSzcz s
             WHERE s.MainUID = p_ZamUID::citext) <= 0;
    SELECT h.Nr_Dokum INTO v_nr FROM tblDokTrans h WHERE h.UID = p_DokUID::citext;
    RETURN v_nr;
END;
$$;
