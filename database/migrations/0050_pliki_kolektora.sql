-- The data-collector files booked, each known by the hash of its bytes (never by its name, which the booking changes
-- and a user may change back) and the place its lines went: a stock document, or a stocktaking's count sheet. The
-- claim is written in the transaction that books the file's lines, so a file is booked there whole and once, or not
-- at all: a second booking of the same bytes to the same place finds the claim, or waits for the transaction writing
-- it and finds it when that commits. The same bytes may go to another document (two counts may match). A claim lasts
-- as long as its document or stocktaking.
CREATE TABLE tblPlikiKolektora (
    ID integer GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
    Skrot varchar(64) NOT NULL CHECK (Skrot ~ '^[0-9a-f]{64}$'),
    UID_MainTab citext REFERENCES tblDokTrans (UID) ON DELETE CASCADE ON UPDATE CASCADE,
    InwID integer REFERENCES tblInwWykaz (ID) ON DELETE CASCADE,
    NrArkusza varchar(10),
    -- The name the file had when it was booked, for the user told that it was.
    Plik varchar(1000) NOT NULL,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Uzytkownik varchar(128) NOT NULL DEFAULT session_user,
    CONSTRAINT tblPlikiKolektora_Cel CHECK ((UID_MainTab IS NULL) <> (InwID IS NULL)
                                            AND (InwID IS NULL) = (NrArkusza IS NULL)),
    CONSTRAINT tblPlikiKolektora_Raz UNIQUE NULLS NOT DISTINCT (Skrot, UID_MainTab, InwID, NrArkusza)
);
CREATE INDEX tblPlikiKolektora_Dok ON tblPlikiKolektora (UID_MainTab);
CREATE INDEX tblPlikiKolektora_Inw ON tblPlikiKolektora (InwID);

-- Written only by the collector import's claiming routine, which runs as the engine's role for a place the login may
-- write; logins read the claims only.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON tblPlikiKolektora FROM kalvero_uzytkownicy, PUBLIC;
-- Nor does the writers' role, which new tables grant writing to by default.
DO $$
DECLARE
    v_rola text := (SELECT r.Rola::text FROM toolRolaZapisu r LIMIT 1);
BEGIN
    IF v_rola IS NOT NULL THEN
        EXECUTE format('REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON tblPlikiKolektora FROM %I', v_rola);
    END IF;
END;
$$;
DELETE FROM toolPrawaTabel WHERE Tabela = 'tblPlikiKolektora';
GRANT SELECT, INSERT ON tblPlikiKolektora TO kalvero_silnik;
GRANT SELECT ON tblInwWykaz TO kalvero_silnik;
