-- The number proposed for an auto-numbered span of an item code is worked out from the items that exist, each time
-- it is asked for, and settled when the item is saved: the counters that kept the last number handed out (and the
-- numbers that left a series, kept by a trigger on every deletion) go. A proposal never saved used up the span for
-- good.
DROP TRIGGER IF EXISTS tr_tblKartOp_NumerOpuszczony ON tblKartOp;
DROP FUNCTION IF EXISTS tr_tblKartOp_NumerOpuszczony();
DROP TABLE toolNumeracjaIndeksu;

-- The codes of a catalogue in capitals, by their bytes: the items of one series (the code before an auto-numbered
-- span, in any letters, followed by a digit) lie side by side, so a proposal reads only them.
CREATE INDEX tblKartOp_IndeksWielkimi ON tblKartOp (WK, (upper(Indeks::text) COLLATE "C"));
