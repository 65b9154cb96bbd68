-- Counts every kept state again from the documents themselves: for history loaded with the triggers off, and once
-- when the kept tables are new. Writers wait for it.
CREATE OR REPLACE FUNCTION sp_OdswiezStanDokSprz()
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    LOCK TABLE tblDokSprzedazy, tblDokTrans, tblDokTransSzcz, tblWplatySzcz, tblDokSprzedazy_Korekty IN SHARE MODE;
    DELETE FROM tblDokTransStan;
    INSERT INTO tblDokTransStan (UID, UID_DokSprzedazy, Pozycji, Zatwierdzonych, Zafiskalizowanych)
    SELECT h.UID, h.UID_DokSprzedazy, coalesce(l.poz, 0), coalesce(l.zatw, 0), coalesce(l.fisk, 0)
      FROM tblDokTrans h
      LEFT JOIN (SELECT s.UID_MainTab, count(*) AS poz, count(*) FILTER (WHERE s.Zatwierdzone) AS zatw,
                        count(*) FILTER (WHERE coalesce(s.DrukarkaFiskalna, false)) AS fisk
                   FROM tblDokTransSzcz s GROUP BY s.UID_MainTab) l ON l.UID_MainTab = h.UID;
    DELETE FROM tblDokSprzedazyStan;
    -- A document without bound stock documents has no lines: its amount due is its interest alone.
    INSERT INTO tblDokSprzedazyStan (UID, Pozycji, Zatwierdzonych, Zafiskalizowanych, Korekt, Zaplacono, Dotyczy,
                                     Waluta, DoZaplaty)
    SELECT d.UID::text, coalesce(t.poz, 0), coalesce(t.zatw, 0), coalesce(t.fisk, 0),
           coalesce(k.n, 0) + coalesce(kk.n, 0), coalesce(w.kwota, 0), o.dotyczy, o.waluta,
           CASE WHEN t.UID_DokSprzedazy IS NULL THEN coalesce(d.OdsNaDzienWart, 0)
                ELSE Fn_DoZaplatyDokSprz(d.UID) END
      FROM tblDokSprzedazy d
      LEFT JOIN (SELECT s.UID_DokSprzedazy, sum(s.Pozycji) AS poz, sum(s.Zatwierdzonych) AS zatw,
                        sum(s.Zafiskalizowanych) AS fisk
                   FROM tblDokTransStan s WHERE s.UID_DokSprzedazy IS NOT NULL GROUP BY s.UID_DokSprzedazy) t
             ON t.UID_DokSprzedazy = d.UID
      LEFT JOIN (SELECT h.DokSprz_UID, count(*) AS n FROM tblDokTrans h WHERE h.DokSprz_UID IS NOT NULL
                  GROUP BY h.DokSprz_UID) k ON k.DokSprz_UID = d.UID
      LEFT JOIN (SELECT x.UID_DokSprzedazy_K, count(*) AS n FROM tblDokSprzedazy_Korekty x
                  GROUP BY x.UID_DokSprzedazy_K) kk ON kk.UID_DokSprzedazy_K = d.UID
      LEFT JOIN (SELECT p.UID_DokSprzedazy, sum(p.Zaplacono) AS kwota FROM tblWplatySzcz p
                  GROUP BY p.UID_DokSprzedazy) w ON w.UID_DokSprzedazy = d.UID
      LEFT JOIN (SELECT h.UID_DokSprzedazy, min(h.DokSprz_Typ || ' ' || h.DokSprz_NrDok) AS dotyczy,
                        min(h.Waluta) AS waluta
                   FROM tblDokTrans h WHERE h.UID_DokSprzedazy IS NOT NULL GROUP BY h.UID_DokSprzedazy) o
             ON o.UID_DokSprzedazy = d.UID;
END;
$$;

-- The kept tables are filled once, in the same transaction that puts their triggers in place.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM tblDokTransStan) AND NOT EXISTS (SELECT 1 FROM tblDokSprzedazyStan)
       AND (EXISTS (SELECT 1 FROM tblDokTrans) OR EXISTS (SELECT 1 FROM tblDokSprzedazy)) THEN
        PERFORM sp_OdswiezStanDokSprz();
    END IF;
END;
$$;
