-- The turnover of items with clients in a period, one row per document line: quantity, price and value (in the home
-- currency, a document in another at its rate, as the documents' list states them) with the
-- document's code and number, and the line's value as a receipt at the stock price, as an issue at the sales price
-- and as an issue at the stock price. p_Uklad 2 names the client's payer instead of the client; p_Uklad 3 sorts by
-- item before client. Filters are typed values (NULL or an empty array: no filter); p_BezKodOd/Do are the code
-- ranges left out.
CREATE OR REPLACE FUNCTION rp_AnObrInd(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_WK integer,
    p_As integer, p_Indeks text, p_OdbOd bigint[], p_OdbDo bigint[], p_BezKodOd bigint[], p_BezKodDo bigint[],
    p_Grupy bigint, p_Uklad integer, p_Jak integer)
RETURNS TABLE (Odbiorca integer, NazwaO varchar, WK smallint, Indeks citext, Nazwa varchar, Jm varchar,
               Ilosc numeric, Cena numeric, Wartosc numeric, KodDok smallint, NrDok varchar, WartoscPrz numeric,
               WartoscSprz numeric, WartoscRoz numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- Planned for each call with its own values: a plan made once for every filter expects the year's documents to be
-- a row or two and probes an index for every line at every join.
SET plan_cache_mode = force_custom_plan
AS $$
#variable_conflict use_column
BEGIN
    PERFORM Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    RETURN QUERY
    WITH l AS (
        SELECT CASE WHEN p_Uklad = 2 THEN coalesce(kl.IDPlatnika, h.IDOdbiorcy) ELSE h.IDOdbiorcy END AS odb,
               s.UID AS luid, s.WK, s.Indeks, ko.Nazwa::varchar AS nazwa, ko.JM::varchar AS jm, k.Rodzaj,
               s.WskaznikZmiany * s.IloscBrutto AS il,
               round(Fn_CenaPoRabacie(s.Cena, s.UpustProcent) * x.kurs, 2) AS Cena,
               Fn_Zest_WartoscLinii(s.WskaznikZmiany * s.IloscBrutto, s.Cena, s.UpustProcent, x.kurs) AS w, h.KodDok,
               (coalesce(h.Prefix, '') || h.Nr_dokum::text || coalesce(h.Suffix, ''))::varchar AS nr,
               h.Data_wystawienia AS dw, h.Nr_dokum AS nrn
          FROM tblDokTrans h
          JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
          LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = h.IDOdbiorcy
          CROSS JOIN LATERAL (SELECT Fn_Zest_KursDokumentu(h.Waluta, h.Kurs, (SELECT Fn_WalutaKrajowa())) AS kurs) x
         WHERE h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
           AND (p_NrMag IS NULL OR h.Nr_Mag = p_NrMag)
           AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_WK IS NULL OR s.WK = p_WK)
           AND (p_As IS NULL OR ko.Asortyment = p_As)
           AND (coalesce(p_Indeks, '') = '' OR s.Indeks = p_Indeks::citext)
           AND (p_Grupy IS NULL OR p_Grupy <= 0 OR (coalesce(ko.Grupy, 0) & p_Grupy) <> 0)
           AND (p_OdbOd IS NULL OR cardinality(p_OdbOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_OdbOd, p_OdbDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.IDOdbiorcy >= r.lo) AND (r.hi IS NULL OR h.IDOdbiorcy <= r.hi)))
           AND NOT (p_BezKodOd IS NOT NULL AND cardinality(p_BezKodOd) > 0 AND EXISTS (
                   SELECT 1 FROM unnest(p_BezKodOd, p_BezKodDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi)))
    ),
    v AS (
        SELECT l.*, sign(l.il) * round(coalesce(z.v, 0), 2) AS wz
          FROM l LEFT JOIN LATERAL (
                   -- What the stock engine booked for the line, found through its allocations' index.
                   SELECT abs(sum(a.Ilosc * a.CenaZakupu)) AS v FROM tblDokTransSzczDostawy a
                    WHERE a.LiniaC = l.luid::text) z ON true
    )
    SELECT v.odb, coalesce(o.Nazwa_Firmy, '')::varchar, v.WK, v.Indeks, v.nazwa, v.jm, v.il, v.Cena, v.w, v.KodDok,
           v.nr, CASE WHEN v.Rodzaj = 1 THEN v.wz ELSE 0 END, CASE WHEN v.Rodzaj = 1 THEN 0 ELSE v.w END,
           CASE WHEN v.Rodzaj = 1 THEN 0 ELSE v.wz END
      FROM v LEFT JOIN tblKlienci o ON o.IDOdbiorcy = v.odb
     ORDER BY CASE WHEN p_Uklad = 3 THEN NULL ELSE CASE WHEN p_Uklad IN (1, 2) THEN v.odb END END,
              v.WK, v.Indeks, v.odb, v.dw, v.nrn, v.luid;
END;
$$;
