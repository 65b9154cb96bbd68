-- The receivables of this program's sales documents as of a day: each document issued by then with its amount due
-- (in its own currency and in złoty at its rate), what the payments dated by then have paid, and what is left, in
-- złoty to the grosz. Documents fully paid by then are left out.
CREATE OR REPLACE FUNCTION Fn_Zest_Naleznosci(p_Data timestamp, p_NrMag integer, p_IDOdbiorcy integer, p_Typ text)
RETURNS TABLE (UID citext, NrMag integer, Odb integer, Typ varchar, NrFaktury varchar, DataWystawienia timestamp,
               TerminZaplaty timestamp, SposobZaplaty varchar, PoTerminie integer, Waluta varchar, BruttoW numeric,
               BruttoZ numeric, ZaplaconoW numeric, ZaplaconoZ numeric, PozDoZaplaty numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- PL/pgSQL, planned anew for each day and warehouse given: a plan made for any day reads every document.
SET plan_cache_mode = force_custom_plan
AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    -- The home currency once, not once a document.
    WITH kr AS MATERIALIZED (SELECT upper(btrim(Fn_WalutaKrajowa())) AS w),
    d AS (
        SELECT x.* FROM tblDokSprzedazy x
         WHERE x.DataWystawienia < p_Data::date + 1
           AND (p_NrMag IS NULL OR x.NrMag = p_NrMag)
           AND (p_IDOdbiorcy IS NULL OR x.IDOdbiorcy = p_IDOdbiorcy)
           AND (coalesce(p_Typ, '') = '' OR x.Typ = p_Typ)
    ),
    s AS (SELECT t.UID::text COLLATE "C" AS uid, sum(t.WartoscBrutto) AS b
            FROM Fn_Zest_SumyDokSprzedazy(ARRAY(SELECT d.UID FROM d)) t GROUP BY 1),
    c AS (SELECT h.UID_DokSprzedazy::text COLLATE "C" AS uid, min(h.Waluta) AS waluta, max(h.Kurs) AS kurs
            FROM tblDokTrans h WHERE h.UID_DokSprzedazy IN (SELECT d.UID FROM d) GROUP BY 1),
    p AS (SELECT w.UID_DokSprzedazy::text COLLATE "C" AS uid, sum(w.Zaplacono) AS z,
                 sum(coalesce(w.KwotaWaluty, 0)) AS zw
            FROM tblWplatySzcz w JOIN tblWplaty m ON m.UID = w.UID_MainTab
           WHERE m.Data < p_Data::date + 1 AND w.UID_DokSprzedazy IN (SELECT d.UID FROM d) GROUP BY 1),
    k AS (
        SELECT d.UID, d.NrMag::integer AS NrMag, d.IDOdbiorcy, d.Typ, d.Prefix, d.NrDokumentu, d.Suffix,
               d.DataWystawienia, d.TerminZaplaty, d.SposobZaplaty,
               coalesce(btrim(c.waluta), '') = '' OR upper(btrim(c.waluta)) = kr.w AS krajowa, c.waluta, kr.w AS krw,
               coalesce(s.b, 0) + coalesce(d.OdsNaDzienWart, 0) AS bw, coalesce(c.kurs, 1) AS kurs,
               coalesce(p.z, 0) AS z, coalesce(p.zw, 0) AS zw
          FROM d
          CROSS JOIN kr
          LEFT JOIN s ON s.uid = d.UID::text COLLATE "C"
          LEFT JOIN c ON c.uid = d.UID::text COLLATE "C"
          LEFT JOIN p ON p.uid = d.UID::text COLLATE "C"
    ),
    z AS (
        SELECT k.*, CASE WHEN k.krajowa THEN k.bw ELSE round(k.bw * k.kurs, 2) END AS bz FROM k
    )
    SELECT z.UID, z.NrMag, z.IDOdbiorcy, z.Typ::varchar,
           -- Prefix, number and suffix joined by one "/" however the series spells its ends.
           concat_ws('/', nullif(rtrim(coalesce(z.Prefix, ''), '/'), ''), z.NrDokumentu::text,
                     nullif(ltrim(coalesce(z.Suffix, ''), '/'), ''))::varchar,
           z.DataWystawienia, z.TerminZaplaty, z.SposobZaplaty::varchar,
           (p_Data::date - z.TerminZaplaty::date)::integer,
           (CASE WHEN z.krajowa THEN z.krw ELSE z.waluta END)::varchar,
           z.bw, z.bz, CASE WHEN z.krajowa THEN z.z ELSE z.zw END, z.z, z.bz - z.z
      FROM z
     WHERE z.bz - z.z <> 0;
END;
$$;
