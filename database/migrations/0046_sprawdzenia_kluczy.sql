-- The check of a new line's item goes through its key's index from the first document of a new database on, not
-- only once the tables are large.
--
-- The item's byte-key index led with the card file (WK), which every card of a firm shares: the planner, finding it
-- as cheap as the primary key on a young table, took it for the item check of every line with the card file as its
-- only condition and compared the code with every card, each comparison folded under the Polish collation. Led by
-- the code's bytes, it serves the engine's look-ups by code and card file as before and no query by the card file
-- alone.
DROP INDEX tblKartOp_IndeksC;
CREATE INDEX tblKartOp_IndeksC ON tblKartOp ((Indeks::text COLLATE "C"), WK);

