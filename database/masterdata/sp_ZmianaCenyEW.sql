-- Changes the book price of an item in a warehouse valued at fixed prices from a date: a document of the code
-- p_KodDok (document function 16) with one line of quantity 0 at the new price. The engine books it as a delivery
-- without stock, and values every issue of that warehouse from that day on at the price of the latest such
-- change (Fn_CenaEwidencyjna). The test the change must pass (unless p_PominTest is 1): no later change of the
-- item in that warehouse exists, since a change dated before it would not take effect; its refusal carries the
-- marker MSG_TEST_1. Returns the document's UID.
CREATE OR REPLACE FUNCTION sp_ZmianaCenyEW(p_NrMag integer, p_KodDok integer, p_WK integer, p_Indeks text,
                                           p_Data timestamp, p_NowaCena numeric, p_PominTest integer)
RETURNS citext
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_ko record;
    v_uid citext := '{' || upper(gen_random_uuid()::text) || '}';
    v_pozniej timestamp;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans', 'tblDokTransSzcz');
    PERFORM Fn_SprawdzDate(p_Data);
    IF NOT EXISTS (SELECT 1 FROM tslKodyDok WHERE Nr_Mag = p_NrMag AND KodDok = p_KodDok AND FnDok = 16) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV121',
            MESSAGE = format('Magazyn %s nie ma kodu dokumentu %s zmiany ceny ewidencyjnej.', p_NrMag, p_KodDok);
    END IF;
    IF p_NowaCena IS NULL OR p_NowaCena < 0 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV122', MESSAGE = 'Nowa cena ewidencyjna musi być liczbą nieujemną.';
    END IF;
    SELECT WK, Indeks, VAT INTO v_ko FROM tblKartOp WHERE WK = p_WK AND Indeks = trim(p_Indeks)::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV102', MESSAGE = format('Indeks %s (WK %s) nie istnieje.', p_Indeks, p_WK);
    END IF;
    IF coalesce(p_PominTest, 0) = 0 THEN
        SELECT max(Data_wystawienia) INTO v_pozniej FROM Fn_ZmianyCenyEW(p_NrMag, v_ko.WK, v_ko.Indeks)
         WHERE Data_wystawienia > p_Data;
        IF v_pozniej IS NOT NULL THEN
            RAISE EXCEPTION USING ERRCODE = 'KV123',
                MESSAGE = format('MSG_TEST_1: cena ewidencyjna indeksu %s w magazynie %s była już zmieniona z dniem %s.',
                                 v_ko.Indeks, p_NrMag, to_char(v_pozniej, 'DD-MM-YYYY'));
        END IF;
    END IF;
    INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta)
    VALUES (v_uid, p_NrMag, p_KodDok, 0, p_Data, 0,
            coalesce((SELECT VAR_ValueT FROM toolSysVars WHERE VAR_Group = 'WAL' AND DefaultValue LIMIT 1), 'ZŁ'));
    INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WybranaDostawaUID)
    SELECT u, v_uid, v_ko.WK, v_ko.Indeks, 0, p_NowaCena, p_NowaCena, v_ko.VAT, u
      FROM (SELECT ('{' || upper(gen_random_uuid()::text) || '}')::citext AS u) x;
    RETURN v_uid;
END;
$$;
