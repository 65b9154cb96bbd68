-- The kept state of sales document p_UID (every document for NULL) counted from the documents themselves: the sums
-- of its bound stock documents' kept counts, its corrections, its payments, what its stock documents say of the
-- document they correct and of their currency, and its amount due. A document without bound stock documents has no
-- lines: its amount due is its interest alone.
CREATE OR REPLACE FUNCTION Fn_StanDokSprzLiczony(p_UID text)
RETURNS TABLE (UID text, Pozycji integer, Zatwierdzonych integer, Zafiskalizowanych integer, Korekt integer,
               Zaplacono numeric, Dotyczy varchar, Waluta varchar, DoZaplaty numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    SELECT d.UID::text, coalesce(t.poz, 0)::integer, coalesce(t.zatw, 0)::integer, coalesce(t.fisk, 0)::integer,
           (coalesce(k.n, 0) + coalesce(kk.n, 0))::integer, coalesce(w.kwota, 0)::numeric, o.dotyczy::varchar,
           o.waluta::varchar,
           CASE WHEN t.UID_DokSprzedazy IS NULL THEN coalesce(d.OdsNaDzienWart, 0)
                ELSE Fn_DoZaplatyDokSprz(d.UID) END::numeric
      FROM tblDokSprzedazy d
      LEFT JOIN (SELECT s.UID_DokSprzedazy, sum(s.Pozycji) AS poz, sum(s.Zatwierdzonych) AS zatw,
                        sum(s.Zafiskalizowanych) AS fisk
                   FROM tblDokTransStan s
                  WHERE s.UID_DokSprzedazy IS NOT NULL AND (p_UID IS NULL OR s.UID_DokSprzedazy = p_UID::citext)
                  GROUP BY s.UID_DokSprzedazy) t
             ON t.UID_DokSprzedazy = d.UID
      LEFT JOIN (SELECT h.DokSprz_UID, count(*) AS n FROM tblDokTrans h
                  WHERE h.DokSprz_UID IS NOT NULL AND (p_UID IS NULL OR h.DokSprz_UID = p_UID::citext)
                  GROUP BY h.DokSprz_UID) k ON k.DokSprz_UID = d.UID
      LEFT JOIN (SELECT x.UID_DokSprzedazy_K, count(*) AS n FROM tblDokSprzedazy_Korekty x
                  WHERE p_UID IS NULL OR x.UID_DokSprzedazy_K = p_UID::citext
                  GROUP BY x.UID_DokSprzedazy_K) kk ON kk.UID_DokSprzedazy_K = d.UID
      LEFT JOIN (SELECT p.UID_DokSprzedazy, sum(p.Zaplacono) AS kwota FROM tblWplatySzcz p
                  WHERE p_UID IS NULL OR p.UID_DokSprzedazy = p_UID::citext
                  GROUP BY p.UID_DokSprzedazy) w ON w.UID_DokSprzedazy = d.UID
      LEFT JOIN (SELECT h.UID_DokSprzedazy, min(h.DokSprz_Typ || ' ' || h.DokSprz_NrDok) AS dotyczy,
                        min(h.Waluta) AS waluta
                   FROM tblDokTrans h
                  WHERE h.UID_DokSprzedazy IS NOT NULL AND (p_UID IS NULL OR h.UID_DokSprzedazy = p_UID::citext)
                  GROUP BY h.UID_DokSprzedazy) o
             ON o.UID_DokSprzedazy = d.UID
     WHERE p_UID IS NULL OR d.UID = p_UID::citext;
END;
$$;
