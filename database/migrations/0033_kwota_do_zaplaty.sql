-- The amount due of every sales document, kept beside its paid amount (tblDokSprzedazyStan, written by the engine's
-- kept-state triggers only), so that the browser's "unpaid" filter compares two kept amounts instead of reckoning
-- each document from its lines.
ALTER TABLE tblDokSprzedazyStan
    ADD COLUMN IF NOT EXISTS DoZaplaty numeric NOT NULL DEFAULT 0
        CHECK (DoZaplaty > '-Infinity' AND DoZaplaty < 'Infinity');

-- No index of its own: the browser already reads each listed document's kept row through the primary key for the
-- paid amount, and the amount due comes with it; a partial index on the unpaid rows would only make every change of
-- either amount a non-HOT update.

-- The kept-state routines reckon the amount due as the engine.
GRANT SELECT ON tblDokSprzedazy, tblDokTrans, tblDokTransSzcz, tblKartOp TO kalvero_silnik;

-- Documents already there are reckoned once (a new database has none, nor yet the routine).
DO $$
BEGIN
    IF to_regprocedure('fn_dozaplatydoksprz(text)') IS NOT NULL THEN
        UPDATE tblDokSprzedazyStan s
           SET DoZaplaty = CASE WHEN EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID_DokSprzedazy = d.UID)
                                THEN Fn_DoZaplatyDokSprz(s.UID) ELSE coalesce(d.OdsNaDzienWart, 0) END
          FROM tblDokSprzedazy d
         WHERE s.UID = d.UID::text COLLATE "C";
    END IF;
END;
$$;
