-- Notes between users, the log of traced changes and the text templates.

-- Short notes: private ones for their writer (and the login they are addressed to), public ones for everyone.
-- Who may see and change a note is decided here, so a private note never leaves the server for anyone else.
CREATE TABLE toolNotes (
    ID serial PRIMARY KEY,
    Priorytet integer NOT NULL DEFAULT 0 CHECK (Priorytet BETWEEN 0 AND 999),
    Uzytkownik citext,
    Poufnosc varchar(10) NOT NULL DEFAULT 'PRYWATNA' CHECK (Poufnosc IN ('PRYWATNA', 'PUBLICZNA')),
    Tytul varchar(30) NOT NULL,
    Tresc varchar(500),
    Aktualizacja timestamp NOT NULL DEFAULT now(),
    PokazDla citext,
    Przeczytane smallint NOT NULL DEFAULT 0 CHECK (Przeczytane IN (0, 1))
);
CREATE INDEX ix_toolNotes_PokazDla ON toolNotes (PokazDla, Przeczytane);

ALTER TABLE toolNotes ENABLE ROW LEVEL SECURITY;
CREATE POLICY toolNotes_read ON toolNotes FOR SELECT TO kalvero_uzytkownicy
    USING (Poufnosc = 'PUBLICZNA' OR Uzytkownik = current_user::citext OR PokazDla = current_user::citext);
CREATE POLICY toolNotes_add ON toolNotes FOR INSERT TO kalvero_uzytkownicy
    WITH CHECK (Uzytkownik = current_user::citext);
CREATE POLICY toolNotes_change ON toolNotes FOR UPDATE TO kalvero_uzytkownicy
    USING (Uzytkownik = current_user::citext OR PokazDla = current_user::citext);
CREATE POLICY toolNotes_remove ON toolNotes FOR DELETE TO kalvero_uzytkownicy
    USING (Uzytkownik = current_user::citext OR PokazDla = current_user::citext);

-- Changes that bypass the ordinary editing rules, with who made them and why. The log is only appended to.
CREATE TABLE toolTraceChanges (
    ID bigserial PRIMARY KEY,
    Data timestamp NOT NULL DEFAULT now(),
    NazwaTabeli varchar(128) NOT NULL,
    Login citext NOT NULL DEFAULT session_user,
    Przyczyna text NOT NULL CHECK (length(Przyczyna) > 0),
    Komunikat text NOT NULL DEFAULT ''
);
CREATE INDEX ix_toolTraceChanges_Tabela ON toolTraceChanges (NazwaTabeli, Data);

-- Text templates (e-mails and documents), by type and name.
CREATE TABLE tblWzorce (
    ID serial PRIMARY KEY,
    UID uuid NOT NULL DEFAULT gen_random_uuid() UNIQUE,
    Typ citext NOT NULL,
    Nazwa citext NOT NULL,
    Opis varchar(255),
    LinkedAction varchar(255),
    FileData text,
    Aktualizacja timestamp NOT NULL DEFAULT now(),
    Uzytkownik citext,
    CONSTRAINT uq_tblWzorce UNIQUE (Typ, Nazwa)
);

GRANT SELECT, INSERT, UPDATE, DELETE ON toolNotes, tblWzorce TO kalvero_uzytkownicy;
GRANT SELECT, INSERT ON toolTraceChanges TO kalvero_uzytkownicy;
REVOKE UPDATE, DELETE ON toolTraceChanges FROM kalvero_uzytkownicy;
GRANT USAGE, SELECT ON ALL SEQUENCES IN SCHEMA public TO kalvero_uzytkownicy;
