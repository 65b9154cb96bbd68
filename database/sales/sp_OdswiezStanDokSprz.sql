-- Counts every kept state again from the documents themselves: for history loaded with the triggers off, and once
-- when the kept tables are new. It locks no table: each kept row is compared with a count of its document, and only
-- a row that differs (or is missing, or outlived its document) is mended, after its lock is taken and its document
-- counted again. A save of a document whose kept state is right therefore never waits for it, and one whose state
-- it mends waits for that one document only. A server administrator's tool: logins cannot run it.
CREATE OR REPLACE FUNCTION sp_OdswiezStanDokSprz()
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_uid text;
BEGIN
    -- Documents with no kept row at all (a history just loaded, the kept tables new) get theirs in one statement per
    -- table, counted in one pass over the documents: row by row, each would be counted twice and one by one, which
    -- takes hours at a busy firm's year. What a concurrent save changes meanwhile is mended by the loops below.
    INSERT INTO tblDokTransStan AS s (UID, UID_DokSprzedazy, Pozycji, Zatwierdzonych, Zafiskalizowanych)
    SELECT h.UID, h.UID_DokSprzedazy, count(l.UID), count(*) FILTER (WHERE l.Zatwierdzone),
           count(*) FILTER (WHERE coalesce(l.DrukarkaFiskalna, false))
      FROM tblDokTrans h LEFT JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
     WHERE NOT EXISTS (SELECT 1 FROM tblDokTransStan k WHERE k.UID = h.UID)
     GROUP BY h.UID
    ON CONFLICT (UID) DO NOTHING;
    INSERT INTO tblDokSprzedazyStan AS s (UID, Pozycji, Zatwierdzonych, Zafiskalizowanych, Korekt, Zaplacono, Dotyczy,
                                         Waluta, DoZaplaty)
    SELECT n.* FROM Fn_StanDokSprzLiczony(NULL) n
     WHERE NOT EXISTS (SELECT 1 FROM tblDokSprzedazyStan k WHERE k.UID = n.UID)
    ON CONFLICT (UID) DO NOTHING;

    FOR v_uid IN
        SELECT coalesce(h.UID, s.UID)::text
          FROM (SELECT h.UID, h.UID_DokSprzedazy, count(l.UID) AS poz, count(*) FILTER (WHERE l.Zatwierdzone) AS zatw,
                       count(*) FILTER (WHERE coalesce(l.DrukarkaFiskalna, false)) AS fisk
                  FROM tblDokTrans h LEFT JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
                 GROUP BY h.UID) h
          FULL JOIN tblDokTransStan s ON s.UID = h.UID
         WHERE (h.UID::text, h.UID_DokSprzedazy::text, h.poz, h.zatw, h.fisk) IS DISTINCT FROM
               (s.UID::text, s.UID_DokSprzedazy::text, s.Pozycji, s.Zatwierdzonych, s.Zafiskalizowanych)
    LOOP
        PERFORM 1 FROM tblDokTransStan s WHERE s.UID = v_uid::citext FOR UPDATE;
        DELETE FROM tblDokTransStan s
         WHERE s.UID = v_uid::citext AND NOT EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID = s.UID);
        INSERT INTO tblDokTransStan AS s (UID, UID_DokSprzedazy, Pozycji, Zatwierdzonych, Zafiskalizowanych)
        SELECT h.UID, h.UID_DokSprzedazy, count(l.UID), count(*) FILTER (WHERE l.Zatwierdzone),
               count(*) FILTER (WHERE coalesce(l.DrukarkaFiskalna, false))
          FROM tblDokTrans h LEFT JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
         WHERE h.UID = v_uid::citext
         GROUP BY h.UID
        ON CONFLICT (UID) DO UPDATE
           SET UID_DokSprzedazy = excluded.UID_DokSprzedazy, Pozycji = excluded.Pozycji,
               Zatwierdzonych = excluded.Zatwierdzonych, Zafiskalizowanych = excluded.Zafiskalizowanych
         WHERE (s.UID_DokSprzedazy::text, s.Pozycji, s.Zatwierdzonych, s.Zafiskalizowanych) IS DISTINCT FROM
               (excluded.UID_DokSprzedazy::text, excluded.Pozycji, excluded.Zatwierdzonych,
                excluded.Zafiskalizowanych);
    END LOOP;

    FOR v_uid IN
        SELECT coalesce(n.UID, s.UID)
          FROM (SELECT * FROM Fn_StanDokSprzLiczony(NULL)) n
          FULL JOIN tblDokSprzedazyStan s ON s.UID = n.UID
         WHERE (n.UID, n.Pozycji, n.Zatwierdzonych, n.Zafiskalizowanych, n.Korekt, n.Zaplacono, n.Dotyczy, n.Waluta,
                n.DoZaplaty) IS DISTINCT FROM
               (s.UID, s.Pozycji, s.Zatwierdzonych, s.Zafiskalizowanych, s.Korekt, s.Zaplacono, s.Dotyczy, s.Waluta,
                s.DoZaplaty)
    LOOP
        PERFORM 1 FROM tblDokSprzedazyStan s WHERE s.UID = v_uid FOR UPDATE;
        DELETE FROM tblDokSprzedazyStan s
         WHERE s.UID = v_uid AND NOT EXISTS (SELECT 1 FROM tblDokSprzedazy d WHERE d.UID::text = s.UID);
        INSERT INTO tblDokSprzedazyStan AS s (UID, Pozycji, Zatwierdzonych, Zafiskalizowanych, Korekt, Zaplacono,
                                             Dotyczy, Waluta, DoZaplaty)
        SELECT * FROM Fn_StanDokSprzLiczony(v_uid)
        ON CONFLICT (UID) DO UPDATE
           SET Pozycji = excluded.Pozycji, Zatwierdzonych = excluded.Zatwierdzonych,
               Zafiskalizowanych = excluded.Zafiskalizowanych, Korekt = excluded.Korekt,
               Zaplacono = excluded.Zaplacono, Dotyczy = excluded.Dotyczy, Waluta = excluded.Waluta,
               DoZaplaty = excluded.DoZaplaty;
    END LOOP;
END;
$$;

REVOKE ALL ON FUNCTION sp_OdswiezStanDokSprz() FROM PUBLIC;

-- The kept tables are filled once, in the same transaction that puts their triggers in place.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM tblDokTransStan) AND NOT EXISTS (SELECT 1 FROM tblDokSprzedazyStan)
       AND (EXISTS (SELECT 1 FROM tblDokTrans) OR EXISTS (SELECT 1 FROM tblDokSprzedazy)) THEN
        PERFORM sp_OdswiezStanDokSprz();
    END IF;
END;
$$;
