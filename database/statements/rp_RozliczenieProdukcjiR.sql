-- Production in progress over a period: the finished products received into warehouse p_NrMagW (codes p_KodyW,
-- none given: the receipts from production) with their quantity and stock value, the raw materials their recipes
-- plan for that quantity, and the raw materials issued from warehouse p_NrMagS (codes p_KodyS, none given: the
-- issues to production). A material issued for several products is shared among them in proportion to what their
-- recipes plan (the last product takes the remainder, so the shares add up to what was issued); a material no
-- recipe plans stands under an empty product. Planned quantities are valued at the period's average issue cost of
-- the material, else its book price. p_Typ 1 leaves out the materials without a difference.
CREATE OR REPLACE FUNCTION rp_RozliczenieProdukcjiR(p_DataOd date, p_DataDo date, p_NrMagS integer,
    p_NrMagW integer, p_KodySOd bigint[], p_KodySDo bigint[], p_KodyWOd bigint[], p_KodyWDo bigint[],
    p_Typ integer)
RETURNS TABLE (WKW smallint, IndeksW citext, Nazwa varchar, Jm varchar, IloscW numeric, WartoscW numeric,
               WK smallint, Indeks citext, NazwaI varchar, JmI varchar, IloscR numeric, WartoscR numeric,
               IloscS numeric, WartoscS numeric, RoznicaI numeric, RoznicaW numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH d AS (
        SELECT h.Nr_Mag, kd.Rodzaj, kd.FnDok, h.KodDok, s.UID AS luid, s.WK, s.Indeks,
               s.WskaznikZmiany * s.IloscBrutto AS il
          FROM tblDokTrans h
          JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
         WHERE h.Data_wystawienia >= p_DataOd AND h.Data_wystawienia < p_DataDo + 1
           AND h.Nr_Mag IN (p_NrMagS, p_NrMagW)
    ),
    v AS (
        SELECT d.*, round(coalesce((SELECT abs(sum(a.Ilosc * a.CenaZakupu)) FROM tblDokTransSzczDostawy a
                                     WHERE a.LiniaC = d.luid::text), 0), 2) AS w
          FROM d
    ),
    -- Finished products received.
    p AS (
        SELECT v.WK, v.Indeks, sum(v.il) AS il, sum(v.w) AS w
          FROM v
         WHERE (v.Nr_Mag = p_NrMagW
           AND (v.Nr_Mag IS NULL OR v.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))) AND v.Rodzaj = 1
           AND (CASE WHEN p_KodyWOd IS NULL OR cardinality(p_KodyWOd) = 0 THEN v.FnDok = 8
                     ELSE EXISTS (SELECT 1 FROM unnest(p_KodyWOd, p_KodyWDo) r (lo, hi)
                                   WHERE (r.lo IS NULL OR v.KodDok >= r.lo) AND (r.hi IS NULL OR v.KodDok <= r.hi))
                END)
         GROUP BY v.WK, v.Indeks
    ),
    -- Raw materials issued.
    s AS (
        SELECT v.WK, v.Indeks, sum(v.il) AS il, sum(v.w) AS w
          FROM v
         WHERE (v.Nr_Mag = p_NrMagS
           AND (v.Nr_Mag IS NULL OR v.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))) AND v.Rodzaj <> 1
           AND (CASE WHEN p_KodySOd IS NULL OR cardinality(p_KodySOd) = 0 THEN v.FnDok = 7
                     ELSE EXISTS (SELECT 1 FROM unnest(p_KodySOd, p_KodySDo) r (lo, hi)
                                   WHERE (r.lo IS NULL OR v.KodDok >= r.lo) AND (r.hi IS NULL OR v.KodDok <= r.hi))
                END)
         GROUP BY v.WK, v.Indeks
    ),
    -- What the product's first recipe plans for the quantity received.
    r AS (
        SELECT p.WK AS wkw, p.Indeks AS indw, rs.WK, rs.Indeks,
               round(sum(Fn_PotrzebaReceptury(p.il, Fn_WagaJednostki(p.WK, p.Indeks, p.il), rc.TypJM, rc.NaIlosc,
                                              rs.Ilosc, rs.Wydajnosc, p.WK, p.Indeks)), 3) AS il
          FROM p
          JOIN LATERAL (SELECT x.UID, x.NaIlosc, x.TypJM FROM tblReceptury x WHERE x.WK = p.WK AND x.Indeks = p.Indeks
                         ORDER BY x.DataSkreslenia IS NOT NULL, x.Nr NULLS LAST, x.UID LIMIT 1) rc ON true
          JOIN tblRecepturySzcz rs ON rs.UID_MainTab = rc.UID AND rs.Typ = 0
         GROUP BY p.WK, p.Indeks, rs.WK, rs.Indeks
    ),
    pairs AS (
        SELECT r.wkw, r.indw, r.WK, r.Indeks, r.il FROM r
        UNION ALL
        SELECT NULL, NULL, s.WK, s.Indeks, 0 FROM s
         WHERE NOT EXISTS (SELECT 1 FROM r WHERE r.WK = s.WK AND r.Indeks = s.Indeks)
    ),
    sh AS (
        SELECT x.*, coalesce(s.il, 0) AS si, coalesce(s.w, 0) AS sw,
               sum(x.il) OVER m AS pt,
               row_number() OVER (PARTITION BY x.WK, x.Indeks ORDER BY x.wkw DESC NULLS LAST, x.indw DESC) = 1
                   AS last
          FROM pairs x LEFT JOIN s ON s.WK = x.WK AND s.Indeks = x.Indeks
        WINDOW m AS (PARTITION BY x.WK, x.Indeks)
    ),
    part AS (
        SELECT sh.*,
               CASE WHEN sh.pt = 0 THEN CASE WHEN sh.last THEN sh.si ELSE 0 END
                    ELSE round(sh.si * sh.il / sh.pt, 3) END AS qi,
               CASE WHEN sh.pt = 0 THEN CASE WHEN sh.last THEN sh.sw ELSE 0 END
                    ELSE round(sh.sw * sh.il / sh.pt, 2) END AS qw
          FROM sh
    ),
    fin AS (
        SELECT part.*,
               CASE WHEN part.last THEN part.si - (sum(part.qi) OVER m - part.qi) ELSE part.qi END AS iloscs,
               CASE WHEN part.last THEN part.sw - (sum(part.qw) OVER m - part.qw) ELSE part.qw END AS wartoscs,
               round(part.il * CASE WHEN part.si <> 0 THEN part.sw / part.si
                                    ELSE Fn_CenaEwidencyjna(p_NrMagS, part.WK, part.Indeks, p_DataDo::timestamp)
                               END, 2) AS wartoscr
          FROM part
        WINDOW m AS (PARTITION BY part.WK, part.Indeks)
    )
    SELECT f.wkw, coalesce(f.indw, '')::citext, coalesce(pk.Nazwa, '')::varchar, coalesce(pk.JM, '')::varchar,
           coalesce(p.il, 0), coalesce(p.w, 0), f.WK, f.Indeks, coalesce(mk.Nazwa, '')::varchar,
           coalesce(mk.JM, '')::varchar, f.il, f.wartoscr, f.iloscs, f.wartoscs, f.il - f.iloscs,
           f.wartoscr - f.wartoscs
      FROM fin f
      LEFT JOIN p ON p.WK = f.wkw AND p.Indeks = f.indw
      LEFT JOIN tblKartOp pk ON pk.WK = f.wkw AND pk.Indeks = f.indw
      LEFT JOIN tblKartOp mk ON mk.WK = f.WK AND mk.Indeks = f.Indeks
     WHERE coalesce(p_Typ, 0) <> 1 OR f.il <> f.iloscs OR f.wartoscr <> f.wartoscs
     ORDER BY f.wkw NULLS LAST, f.indw, f.WK, f.Indeks;
$$;
