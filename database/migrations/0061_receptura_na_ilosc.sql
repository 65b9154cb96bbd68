-- Recipes: the quantity a recipe is for is above 0.
--
-- * A recipe for 0 of its product was read as a recipe for 1: it is stored as the 1 it was read as, and the guard of
--   values refuses 0 from now on (tr_SprawdzWartosci).
UPDATE tblReceptury SET NaIlosc = 1 WHERE NaIlosc = 0;
