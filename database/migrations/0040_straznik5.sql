-- The database's guard, fifth round.
--
-- * The next number of an item code's auto-numbered span is handed out by the engine's role (the function that
--   does it runs with its rights), which alone writes the counters.
GRANT SELECT, INSERT, UPDATE ON toolNumeracjaIndeksu TO kalvero_silnik;

-- * Import claims (tblZaimportowaneLinie) are written only by the imports' claiming routine, which runs as the
--   engine's role for a document the login may write; a claim goes with its line. Logins read them only.
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON tblZaimportowaneLinie FROM kalvero_uzytkownicy, PUBLIC;
DELETE FROM toolPrawaTabel WHERE Tabela = 'tblZaimportowaneLinie';
GRANT SELECT, INSERT ON tblZaimportowaneLinie TO kalvero_silnik;
GRANT SELECT ON tblDokTransSzcz TO kalvero_silnik;
-- The claiming routine asks which warehouses the login works in.
GRANT SELECT ON toolSysMagUz TO kalvero_silnik;
