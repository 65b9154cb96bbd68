-- A correction code's header names the corrected sales document (its kind, number and dates): without that row the
-- stock documents window can make no correction of the code. Codes made before carried no header rows at all; they
-- get that one row. A code whose header an administrator has set is left as it is.
UPDATE tslKodyDok
SET DefDokHead = 'DokSprz_NrDok'
WHERE TypDokSprz IN ('FaKor', 'KorPar') AND btrim(DefDokHead) = '';
