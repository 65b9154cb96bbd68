-- The database's guard, sixth round: the routines that run with the engine's rights.
--
-- * A realised quantity follows the documents counted into it: the engine locks the order while it changes the count
--   (as the issue and receipt routines do), and forgets a counted document once it is deleted.
GRANT DELETE ON tblZamowieniaDokumenty TO kalvero_silnik;
GRANT UPDATE (Aktualizacja) ON tblZamowienia, tblZamowieniaWlasne TO kalvero_silnik;
-- * A sales document's list of candidate stock documents is its writer's own: another login neither refills nor
--   marks it, and a save binds only what its own login chose.
ALTER TABLE tblListaDokTrans ADD COLUMN Uzytkownik varchar(128) NOT NULL DEFAULT session_user;
-- * The transfer marks only what belongs to the warehouse it sends.
GRANT SELECT ON tblWplaty, tblRejZakupu TO kalvero_silnik;
-- * An item code's auto-numbered span is as long as the format says.
GRANT SELECT ON tblFormatIndeksu TO kalvero_silnik;
