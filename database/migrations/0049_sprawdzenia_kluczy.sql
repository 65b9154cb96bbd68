-- The checks of a new line's item and document go through their keys' indexes from the first document of a new
-- database on, not only once the tables are large.
--
-- The item's byte-key index led with the card file (WK), which every card of a firm shares: the planner, finding it
-- as cheap as the primary key on a young table, took it for the item check of every line with the card file as its
-- only condition and compared the code with every card, each comparison folded under the Polish collation. Led by
-- the code's bytes, it serves the engine's look-ups by code and card file as before and no query by the card file
-- alone.
DROP INDEX tblKartOp_IndeksC;
CREATE INDEX tblKartOp_IndeksC ON tblKartOp ((Indeks::text COLLATE "C"), WK);

-- A case-insensitive comparison folds both of its texts under the database's collation, about 75 times the work the
-- planner reckons for an operator. Reckoned at one, a scan of a few hundred documents that compares every key looked
-- cheaper than the key's index, and the document check of every line scanned the documents. Reckoned at 25 the
-- index is the choice from a few dozen rows on, while the reckoning of large scans moves less than the truth would
-- move it.
ALTER FUNCTION citext_eq(citext, citext) COST 25;
ALTER FUNCTION citext_ne(citext, citext) COST 25;
