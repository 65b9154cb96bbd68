-- Receives chosen lines of an own order in one go: an auto-numbered receipt header with purchase function under the
-- given code in the order's delivery warehouse, one line per chosen order line (its UID, the quantity and the net
-- price in p_Linie, a JSON array of {"UID", "Ilosc", "Cena", "WK", "Indeks"}) at the line's VAT rate, booked by the
-- stock engine before the end, and the received quantities added to the order's lines. A line the engine refuses
-- aborts the whole receipt, naming the line; nothing is written then. Returns the document's number.
-- The lines are read once they are locked, after the order; a line deleted by another user, or whose item is not the
-- one the user saw ("WK", "Indeks", when the list gives them), is refused with KV442 naming it.
CREATE OR REPLACE FUNCTION sp_PrzyjecieZZamowieniaWlasnego(p_ZamUID text, p_DokUID text, p_KodDok integer,
                                                           p_Data date, p_Linie jsonb)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_zam record;
    v_poz record;
    v_uid citext;
    v_nr integer;
    v_data date := Fn_SprawdzDate(p_Data);
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans', 'tblDokTransSzcz', 'tblZamowieniaWlasneSzcz');
    SELECT z.Nr, z.NrMagDostawy, z.IDDostawcy INTO v_zam
      FROM tblZamowieniaWlasne z WHERE z.UID = p_ZamUID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Brak prawidowego identyfikatora zamówienia';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tslKodyDok k
                    WHERE k.Nr_Mag = v_zam.NrMagDostawy AND k.KodDok = p_KodDok AND k.Rodzaj = 1 AND k.FnDok = 1
                      AND k.AutoNum AND NOT k.Wycofany) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Wybierz kod dokumentu przychodu.';
    END IF;
    INSERT INTO tblDokTrans (Nr_Mag, KodDok, Nr_Dokum, Data_Wystawienia, IDOdbiorcy, UID, Waluta, Opis, IDOdbWew,
                             ZamNr)
    VALUES (v_zam.NrMagDostawy, p_KodDok, 0, v_data, v_zam.IDDostawcy, p_DokUID::citext, Fn_WalutaKrajowa(),
            'Zamowienie nr: ' || v_zam.Nr, NULL, v_zam.Nr);
    -- The order is locked once the document is written, as every writer of a document takes them (its number's
    -- series, then the order); an order changed in between is not received from what was read of it.
    PERFORM 1 FROM tblZamowieniaWlasne z
     WHERE z.UID = p_ZamUID::citext
       AND (z.Nr, z.NrMagDostawy, z.IDDostawcy) IS NOT DISTINCT FROM (v_zam.Nr, v_zam.NrMagDostawy, v_zam.IDDostawcy)
       FOR UPDATE;
    IF NOT FOUND THEN
        PERFORM sp_ZamowienieZmienioneOdmowa();
    END IF;
    -- The engine counts the document into the order before its lines are written, so that their writing counts them
    -- once, as any later change of them does.
    PERFORM sp_ZamowienieZrealizowane(p_ZamUID, p_DokUID);
    -- The chosen order lines, locked before they are read, so that what is written is what they hold; lines of
    -- another order are refused.
    PERFORM 1 FROM tblZamowieniaWlasneSzcz s
     WHERE s.UIDMain = p_ZamUID::citext
       AND s.UID IN (SELECT (e.x ->> 'UID')::citext FROM jsonb_array_elements(Fn_SprawdzListe(p_Linie)) AS e(x))
     ORDER BY s.UID FOR UPDATE;
    CREATE TEMP TABLE IF NOT EXISTS tmpPrzyjecieZZamWl (UID citext, WK smallint, Indeks citext, VAT varchar,
                                                        NrZlec varchar, Ilosc numeric, Cena numeric, Lp bigint,
                                                        WidzianeWK text, WidzianeIndeks citext)
        ON COMMIT DROP;
    TRUNCATE tmpPrzyjecieZZamWl;
    INSERT INTO tmpPrzyjecieZZamWl
    SELECT s.UID, s.WK, s.Indeks, coalesce(nullif(s.VAT, ''), k.VAT), nullif(s.NrZlec, ''),
           Fn_LiczbaPozycji(e.x ->> 'Ilosc', coalesce(s.Indeks::text, e.n::text), false),
           Fn_LiczbaPozycji(e.x ->> 'Cena', coalesce(s.Indeks::text, e.n::text), true), e.n, e.x ->> 'WK',
           (e.x ->> 'Indeks')::citext
      FROM jsonb_array_elements(Fn_SprawdzListe(p_Linie)) WITH ORDINALITY AS e(x, n)
      LEFT JOIN tblZamowieniaWlasneSzcz s ON s.UID = (e.x ->> 'UID')::citext AND s.UIDMain = p_ZamUID::citext
      LEFT JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks;
    -- A line the user saw (its item given) that is gone, or stands with another item, changed meanwhile; any other
    -- unknown line is no line of the order.
    SELECT t.UID, coalesce(t.WidzianeIndeks, t.Indeks) AS Indeks INTO v_poz
      FROM tmpPrzyjecieZZamWl t
     WHERE (t.UID IS NULL AND t.WidzianeIndeks IS NOT NULL) OR t.WidzianeWK <> t.WK::text
        OR t.WidzianeIndeks <> t.Indeks
     ORDER BY t.Lp LIMIT 1;
    IF FOUND THEN
        PERFORM sp_ZamowienieZmienioneOdmowa(Fn_NazwaPozycjiZamowienia(true, p_ZamUID, NULL, v_poz.Indeks));
    END IF;
    IF EXISTS (SELECT 1 FROM tmpPrzyjecieZZamWl WHERE UID IS NULL) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = 'Pozycja nie należy do tego zamówienia.';
    END IF;
    BEGIN
        -- All lines in one statement, booked by the engine together; the delivery a receipt line makes carries the
        -- line's own key, and names the order line it receives.
        INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WybranaDostawaUID, WK, Indeks, IloscBrutto, IloscKlienta, Cena,
                                     CenaBrutto, VAT, NrZlecenia, WskaznikZmiany, UID_Zrodla)
        SELECT t.NowyUID, p_DokUID::citext, t.NowyUID, t.WK, t.Indeks, t.Ilosc, t.Ilosc, t.Cena,
               round(t.Cena * (1 + coalesce(Fn_StawkaVAT(t.VAT), 0) / 100), 2), t.VAT, t.NrZlec, 1, t.UID
          FROM (SELECT ('{' || upper(gen_random_uuid()::text) || '}')::citext AS NowyUID, w.*
                  FROM tmpPrzyjecieZZamWl w) t
         ORDER BY t.Lp;
        SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE;
    EXCEPTION WHEN OTHERS THEN
        -- Refused as a whole: once more line by line, each booked as it is written, to name the refused line.
        SET CONSTRAINTS toolKsiegowanie_Ksieguj IMMEDIATE;
        FOR v_poz IN SELECT * FROM tmpPrzyjecieZZamWl ORDER BY Lp LOOP
            v_uid := ('{' || upper(gen_random_uuid()::text) || '}')::citext;
            BEGIN
                INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WybranaDostawaUID, WK, Indeks, IloscBrutto,
                                             IloscKlienta, Cena, CenaBrutto, VAT, NrZlecenia, WskaznikZmiany,
                                             UID_Zrodla)
                VALUES (v_uid, p_DokUID::citext, v_uid, v_poz.WK, v_poz.Indeks, v_poz.Ilosc, v_poz.Ilosc, v_poz.Cena,
                        round(v_poz.Cena * (1 + coalesce(Fn_StawkaVAT(v_poz.VAT), 0) / 100), 2), v_poz.VAT,
                        v_poz.NrZlec, 1, v_poz.UID);
            EXCEPTION WHEN OTHERS THEN
                RAISE EXCEPTION USING ERRCODE = 'KV030', MESSAGE = format('Pozycja %s: %s', v_poz.Indeks, SQLERRM);
            END;
        END LOOP;
    END;
    SET CONSTRAINTS toolKsiegowanie_Ksieguj DEFERRED;
    SELECT h.Nr_Dokum INTO v_nr FROM tblDokTrans h WHERE h.UID = p_DokUID::citext;
    RETURN v_nr;
END;
$$;
