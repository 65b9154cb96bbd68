-- "Analiza obrotu towarowego z klientami": the stock document lines of a period by client and item, receipts and
-- issues apart, quantities and values at the documents' prices (a correction's lines count with their sign), in the
-- home currency (a document in another at its rate). p_Jak 1:
-- one row per document code, warehouse and year of the client's item; otherwise one row per client's item. The
-- filters are typed values: client, warehouse, card file and item code (NULL: every one) and the document numbers
-- as ranges, two arrays of ends (an end NULL is open).
CREATE OR REPLACE FUNCTION rs_RozPZ(p_DataOd date, p_DataDo date, p_Jak integer, p_IDKontrahenta integer,
                                    p_Mag integer, p_PzOd bigint[], p_PzDo bigint[], p_WK integer, p_Indeks text)
RETURNS TABLE (Kontrahent text, Nazwa_Firmy varchar, IDOdbiorcy integer, WK smallint, Indeks citext, Nazwa varchar,
               Jm varchar, SymbolDok varchar, KodDok smallint, MagDok smallint, Rok integer, Cena numeric,
               IloscP numeric, WartoscP numeric, IloscR numeric, WartoscR numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH l AS (
        SELECT h.IDOdbiorcy, l.WK, k.Indeks, k.Nazwa, k.JM,
               CASE WHEN p_Jak = 1 THEN kd.Symbol END AS symbol,
               CASE WHEN p_Jak = 1 THEN h.KodDok END AS kod,
               CASE WHEN p_Jak = 1 THEN h.Nr_Mag END AS mag,
               CASE WHEN p_Jak = 1 THEN extract(year FROM h.Data_wystawienia)::integer END AS rok,
               kd.Rodzaj = 1 AS przychod,
               l.WskaznikZmiany * l.IloscBrutto AS il,
               l.WskaznikZmiany * Fn_Zest_WartoscLinii(l.IloscBrutto, l.Cena, l.UpustProcent,
                                                       Fn_Zest_KursDokumentu(h.Waluta, h.Kurs,
                                                                             (SELECT Fn_WalutaKrajowa()))) AS w
          FROM tblDokTrans h
          JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
          JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
          JOIN tblKartOp k ON k.WK = l.WK AND k.Indeks = l.Indeks
         WHERE h.Data_wystawienia::date BETWEEN p_DataOd AND p_DataDo
           AND (p_IDKontrahenta IS NULL OR h.IDOdbiorcy = p_IDKontrahenta)
           AND (p_Mag IS NULL OR p_Mag <= 0 OR h.Nr_Mag = p_Mag)
           AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_WK IS NULL OR p_WK = 0 OR l.WK = p_WK)
           AND (coalesce(p_Indeks, '') = '' OR l.Indeks = p_Indeks::citext)
           AND (p_PzOd IS NULL OR cardinality(p_PzOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_PzOd, p_PzDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.Nr_dokum >= r.lo) AND (r.hi IS NULL OR h.Nr_dokum <= r.hi))))
    SELECT lpad(l.IDOdbiorcy::text, 10, '0'), coalesce(min(c.Nazwa_Firmy), '')::varchar, l.IDOdbiorcy, l.WK, l.Indeks,
           min(l.Nazwa)::varchar, min(l.JM)::varchar, l.symbol::varchar, l.kod::smallint, l.mag::smallint, l.rok,
           CASE WHEN sum(l.il) <> 0 THEN round(sum(l.w) / sum(l.il), 2) ELSE 0 END,
           coalesce(sum(l.il) FILTER (WHERE l.przychod), 0), round(coalesce(sum(l.w) FILTER (WHERE l.przychod), 0), 2),
           coalesce(sum(l.il) FILTER (WHERE NOT l.przychod), 0),
           round(coalesce(sum(l.w) FILTER (WHERE NOT l.przychod), 0), 2)
      FROM l LEFT JOIN tblKlienci c ON c.IDOdbiorcy = l.IDOdbiorcy
     GROUP BY l.IDOdbiorcy, l.WK, l.Indeks, l.symbol, l.kod, l.mag, l.rok
     ORDER BY min(c.Nazwa_Firmy), l.IDOdbiorcy, l.WK, l.Indeks, l.kod, l.mag, l.rok;
$$;
