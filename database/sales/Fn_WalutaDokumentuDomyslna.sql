-- 1 when a sales document is in the home currency: one of its stock documents is. A document bound to no stock
-- document yet has no currency of its own and counts as foreign (0), so no amount is proposed for it.
CREATE OR REPLACE FUNCTION Fn_WalutaDokumentuDomyslna(p_UID varchar)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN EXISTS (SELECT 1 FROM tblDokTrans h
                              WHERE h.UID_DokSprzedazy = p_UID::citext AND Fn_WalutaDomyslna(h.Waluta) = 1)
                THEN 1 ELSE 0 END;
$$;
