-- Item codes and line keys found by their bytes. The engine looks up the item of every line it writes and every line
-- it books; a case-insensitive key folds both sides of every comparison on the way down its index, a byte key
-- compares them as they are. Codes and keys are written as the card file and the engine spell them, so the bytes
-- find them; a code typed in other letters falls back to the case-insensitive key.
CREATE INDEX tblKartOp_IndeksC ON tblKartOp (WK, (Indeks::text COLLATE "C"));
CREATE INDEX tblDokTransSzcz_UIDC ON tblDokTransSzcz ((UID::text COLLATE "C"));
