-- Operations on a whole stock document: lines copied from a source (a client's standing item, an associated item of
-- another line, a correction's sales line) remember that source, so that running the same copy again adds nothing.
ALTER TABLE tblDokTransSzcz ADD COLUMN IF NOT EXISTS UID_Zrodla citext CHECK (length(UID_Zrodla) <= 40);
CREATE INDEX IF NOT EXISTS tblDokTransSzcz_Zrodlo ON tblDokTransSzcz (UID_MainTab, UID_Zrodla)
    WHERE UID_Zrodla IS NOT NULL;
-- Receipt lines by rack: what the rack copy looks for.
CREATE INDEX IF NOT EXISTS tblDokTransSzcz_Regal ON tblDokTransSzcz (Regal) WHERE Regal IS NOT NULL;
