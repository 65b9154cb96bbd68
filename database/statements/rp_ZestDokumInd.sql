-- Stock documents of a period by document code and item: the quantity, the value at the realisation price (net, or
-- gross when p_CenaR is 1) as the document states each line (Fn_Zest_WartoscLinii: after the line's discount, in the
-- home currency), the value at the stock price, the number of lines (deliveries) and the net quantity. p_Co 1 keys
-- the items by their KWiU classification instead of their code; p_LoginUz (empty for all) keeps one user's documents.
-- Filters as in rp_ZestDokum.
CREATE OR REPLACE FUNCTION rp_ZestDokumInd(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_WK integer,
    p_OdbOd bigint[], p_OdbDo bigint[], p_KodOd bigint[], p_KodDo bigint[], p_Jak integer, p_Co integer,
    p_CenaR integer, p_LoginUz text)
RETURNS TABLE (KodDok smallint, NazwaK varchar, WK smallint, Indeks varchar, Nazwa varchar, Jm varchar,
               Ilosc numeric, WartoscDok numeric, WartoscZak numeric, IloscPoz bigint, IloscNetto numeric,
               Rodzaj smallint)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- Planned for each call with its own values: a plan made once for every filter expects the period's documents to
-- be a row or two and probes an index for every line at every join.
SET plan_cache_mode = force_custom_plan
AS $$
#variable_conflict use_column
BEGIN
    PERFORM Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    RETURN QUERY
    WITH l AS (
        SELECT h.KodDok, k.Nazwa::varchar AS nazwak, k.Rodzaj,
               CASE WHEN p_Co = 1 THEN NULL ELSE s.WK END AS wk,
               (CASE WHEN p_Co = 1 THEN coalesce(ko.KWiU, '') ELSE s.Indeks::text END)::varchar AS ind,
               (CASE WHEN p_Co = 1 THEN coalesce(kw.Nazwa, '') ELSE ko.Nazwa END)::varchar AS nazwa,
               ko.JM::varchar AS jm, s.UID AS luid, s.WskaznikZmiany * s.IloscBrutto AS il,
               s.WskaznikZmiany * coalesce(s.IloscNetto, s.IloscBrutto) AS iln,
               Fn_Zest_WartoscLinii(s.WskaznikZmiany * s.IloscBrutto,
                                    CASE WHEN p_CenaR = 1 THEN s.CenaBrutto ELSE s.Cena END, s.UpustProcent,
                                    Fn_Zest_KursDokumentu(h.Waluta, h.Kurs, (SELECT Fn_WalutaKrajowa()))) AS wr
          FROM tblDokTrans h
          JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
          LEFT JOIN tslKWIU kw ON kw.KWiU = ko.KWiU
         WHERE h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
           AND (p_NrMag IS NULL OR h.Nr_Mag = p_NrMag)
           AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_WK IS NULL OR s.WK = p_WK)
           AND (coalesce(p_LoginUz, '') = '' OR lower(h.Uzytkownik) = lower(p_LoginUz))
           AND (p_OdbOd IS NULL OR cardinality(p_OdbOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_OdbOd, p_OdbDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.IDOdbiorcy >= r.lo) AND (r.hi IS NULL OR h.IDOdbiorcy <= r.hi)))
           AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi)))
    )
    SELECT l.KodDok, l.nazwak, l.wk, l.ind, min(l.nazwa)::varchar, min(l.jm)::varchar, sum(l.il), sum(l.wr),
           sum(sign(l.il) * round(coalesce(z.v, 0), 2)), count(*), sum(l.iln), l.Rodzaj
      FROM l LEFT JOIN LATERAL (
               -- What the stock engine booked for the line, found through its allocations' index.
               SELECT abs(sum(a.Ilosc * a.CenaZakupu)) AS v FROM tblDokTransSzczDostawy a
                WHERE a.LiniaC = l.luid::text) z ON true
     GROUP BY l.KodDok, l.nazwak, l.Rodzaj, l.wk, l.ind
     ORDER BY l.KodDok, l.wk, l.ind;
END;
$$;
