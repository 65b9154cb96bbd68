-- The database's guard, fifth round: what was sent or realised.
--
-- * The quantities realised of an order's lines are counted by the engine from the documents that realised them,
--   each document once: this table holds the documents counted. Logins read it; the engine alone writes it.
CREATE TABLE tblZamowieniaDokumenty (
    UID_Dok citext PRIMARY KEY CHECK (length(UID_Dok) <= 40),
    UID_Zam citext NOT NULL CHECK (length(UID_Zam) <= 40),
    Policzono timestamp(0) NOT NULL DEFAULT localtimestamp(0),
    Uzytkownik varchar(128) NOT NULL DEFAULT session_user
);
REVOKE ALL ON tblZamowieniaDokumenty FROM PUBLIC, kalvero_uzytkownicy;
GRANT SELECT ON tblZamowieniaDokumenty TO kalvero_uzytkownicy;
GRANT SELECT, INSERT ON tblZamowieniaDokumenty TO kalvero_silnik;
GRANT SELECT ON tblZamowienia, tblZamowieniaWlasne TO kalvero_silnik;
GRANT SELECT, UPDATE (IloscZrealizowana, Aktualizacja) ON tblZamowieniaSzcz TO kalvero_silnik;
GRANT SELECT, UPDATE (IlZreal, Aktualizacja) ON tblZamowieniaWlasneSzcz TO kalvero_silnik;
