-- The receivables of this program's sales documents as of a day: each document issued by then with its amount due
-- (in its own currency and in złoty at its rate), what the payments dated by then have paid, and what is left, in
-- złoty to the grosz. Documents fully paid by then are left out. The amount due is reckoned as each document states
-- it (sp_DokSprzedazySuma: the lines' values to the grosz after discount, the VAT once per rate, out of the gross for
-- gross-priced kinds), in the same pass over the stock documents that gives the currency and its rate.
CREATE OR REPLACE FUNCTION Fn_Zest_Naleznosci(p_Data timestamp, p_NrMag integer, p_IDOdbiorcy integer, p_Typ text)
RETURNS TABLE (UID citext, NrMag integer, Odb integer, Typ varchar, NrFaktury varchar, DataWystawienia timestamp,
               TerminZaplaty timestamp, SposobZaplaty varchar, PoTerminie integer, Waluta varchar, BruttoW numeric,
               BruttoZ numeric, ZaplaconoW numeric, ZaplaconoZ numeric, PozDoZaplaty numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- PL/pgSQL, planned anew for each day and warehouse given: a plan made for any day reads every document.
SET plan_cache_mode = force_custom_plan
-- The lines of a year are hashed in memory rather than on disk.
SET work_mem = '64MB'
AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    -- The home currency once, not once a document.
    WITH kr AS MATERIALIZED (SELECT upper(btrim(Fn_WalutaKrajowa())) COLLATE "C" AS w),
    d AS (
        -- Keyed by the code's bytes: grouping and joining by the case-blind type costs far more.
        SELECT x.UID, x.UID::text COLLATE "C" AS k, x.NrMag, x.IDOdbiorcy, x.Typ, x.Prefix, x.NrDokumentu,
               x.Suffix, x.DataWystawienia, x.TerminZaplaty, x.SposobZaplaty, x.OdsNaDzienWart
          FROM tblDokSprzedazy x
         WHERE x.DataWystawienia < p_Data::date + 1
           AND (p_NrMag IS NULL OR x.NrMag = p_NrMag)
           AND (x.NrMag IS NULL OR x.NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_IDOdbiorcy IS NULL OR x.IDOdbiorcy = p_IDOdbiorcy)
           AND (coalesce(p_Typ, '') = '' OR x.Typ = p_Typ)
    ),
    bt AS (SELECT t.Typ, Fn_TypDokSprzBrutto(t.Typ) AS brutto FROM (SELECT DISTINCT d.Typ FROM d) t),
    -- Every stock document of the sales documents with its lines; one without lines still gives its currency.
    l AS (
        SELECT d.k, h.Waluta::text COLLATE "C" AS waluta, h.Kurs, s.VAT::text COLLATE "C" AS vat, bt.brutto,
               s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, CASE WHEN bt.brutto THEN s.CenaBrutto
                                                                           ELSE s.Cena END, s.UpustProcent, 1)
                   AS wartosc
          FROM d
          JOIN bt ON bt.Typ = d.Typ
          JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
          LEFT JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
    ),
    st AS (SELECT x.VAT::text COLLATE "C" AS vat, coalesce(Fn_StawkaVAT(x.VAT), 0) AS st FROM tslVAT x),
    r AS (
        SELECT l.k, l.vat, bool_or(l.brutto) AS brutto, sum(l.wartosc) AS w, min(l.waluta) AS waluta,
               max(l.Kurs) AS kurs
          FROM l GROUP BY l.k, l.vat
    ),
    -- A rate's gross: its lines' sum for gross-priced kinds, else the sum and the VAT reckoned once on it.
    s AS (
        SELECT r.k, min(r.waluta) AS waluta, max(r.kurs) AS kurs,
               sum(CASE WHEN r.vat IS NULL THEN 0 WHEN r.brutto THEN r.w
                        ELSE r.w + Fn_PodatekStawki(r.w, st.st, false) END) AS b
          FROM r LEFT JOIN st ON st.vat = r.vat
         GROUP BY r.k
    ),
    -- The payments dated by then, hashed by the document's code: looking each document's payments up by the
    -- case-blind index costs more than summing them all.
    p AS (SELECT w.UID_DokSprzedazy::text COLLATE "C" AS k, sum(w.Zaplacono) AS z,
                 sum(coalesce(w.KwotaWaluty, 0)) AS zw
            FROM tblWplatySzcz w JOIN tblWplaty m ON m.UID = w.UID_MainTab
           WHERE m.Data < p_Data::date + 1 AND w.UID_DokSprzedazy IS NOT NULL GROUP BY 1),
    k AS (
        SELECT d.UID, d.NrMag::integer AS NrMag, d.IDOdbiorcy, d.Typ, d.Prefix, d.NrDokumentu, d.Suffix,
               d.DataWystawienia, d.TerminZaplaty, d.SposobZaplaty,
               coalesce(btrim(s.waluta), '') = '' OR upper(btrim(s.waluta)) = kr.w AS krajowa, s.waluta, kr.w AS krw,
               coalesce(s.b, 0) + coalesce(d.OdsNaDzienWart, 0) AS bw, coalesce(s.kurs, 1) AS kurs,
               coalesce(p.z, 0) AS z, coalesce(p.zw, 0) AS zw
          FROM d
          CROSS JOIN kr
          LEFT JOIN s ON s.k = d.k
          LEFT JOIN p ON p.k = d.k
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
