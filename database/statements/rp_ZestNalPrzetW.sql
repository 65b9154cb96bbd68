-- Receivables as of a day with their payments: per unpaid document its own row (Lp 1: the amount due in its
-- currency and in złoty) and a row per payment dated by then (Lp 2: the amount paid, negative), so that a
-- document's rows add up to what is left of it.
CREATE OR REPLACE FUNCTION rp_ZestNalPrzetW(p_WMag integer, p_Data timestamp, p_Typ text, p_IDOdbiorcy integer,
    p_PowDni integer, p_Akwizytorzy text[], p_Trasa integer, p_Co integer, p_Co1 integer)
RETURNS TABLE (Odb integer, NazwaOdb varchar, NIP varchar, UID varchar, Lp integer, Typ varchar,
               NrFaktury varchar, DataWystawienia timestamp, TerminZaplaty timestamp, PoTerminie integer,
               SposobZaplaty varchar, DataWplaty timestamp, Wplata varchar, BruttoW numeric, Waluta varchar,
               BruttoZ numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_Data);
    WITH n AS (
        SELECT n.* FROM Fn_Zest_Naleznosci(p_Data, p_WMag, p_IDOdbiorcy, p_Typ) n
         WHERE (coalesce(p_Co, 0) = 1 OR n.PoTerminie > 0)
           AND (p_PowDni IS NULL OR n.PoTerminie > p_PowDni)
           AND NOT (coalesce(p_Co1, 0) = 1 AND n.TerminZaplaty::date <= n.DataWystawienia::date)
           AND ((p_Trasa IS NULL AND coalesce(cardinality(p_Akwizytorzy), 0) = 0)
            OR Fn_Zest_KlientNaleznosci(n.Odb, p_Akwizytorzy, p_Trasa))
    ),
    r AS (
        SELECT n.Odb, n.UID, 1 AS Lp, n.Typ, n.NrFaktury, n.DataWystawienia, n.TerminZaplaty, n.PoTerminie,
               n.SposobZaplaty, NULL::timestamp AS DataWplaty, ''::varchar AS Wplata, n.BruttoW, n.Waluta,
               n.BruttoZ, n.TerminZaplaty AS o1, NULL::timestamp AS o2
          FROM n
        UNION ALL
        SELECT n.Odb, n.UID, 2, n.Typ, n.NrFaktury, n.DataWystawienia, n.TerminZaplaty, n.PoTerminie,
               n.SposobZaplaty, m.Data,
               (coalesce(m.NR, '') || CASE WHEN coalesce(w.SposobZaplaty, '') = '' THEN ''
                                           ELSE ' ' || w.SposobZaplaty END)::varchar,
               -CASE WHEN n.Waluta = Fn_WalutaKrajowa() THEN w.Zaplacono ELSE coalesce(w.KwotaWaluty, 0) END,
               n.Waluta, -w.Zaplacono, n.TerminZaplaty, m.Data
          FROM n
          JOIN tblWplatySzcz w ON w.UID_DokSprzedazy = n.UID
          JOIN tblWplaty m ON m.UID = w.UID_MainTab
         WHERE m.Data < p_Data::date + 1
    )
    SELECT r.Odb, k.Nazwa_Firmy::varchar, coalesce(k.NIP, '')::varchar, r.UID::varchar, r.Lp, r.Typ, r.NrFaktury,
           r.DataWystawienia, r.TerminZaplaty, r.PoTerminie, r.SposobZaplaty, r.DataWplaty, r.Wplata, r.BruttoW,
           r.Waluta, r.BruttoZ
      FROM r
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = r.Odb
     ORDER BY k.Nazwa_Firmy::text COLLATE "C", r.Odb, r.o1, r.NrFaktury::text COLLATE "C", r.UID::text COLLATE "C",
              r.Lp, r.o2;
$$;
