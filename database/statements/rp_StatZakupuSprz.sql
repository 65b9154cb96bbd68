-- Market statistics of sales (p_Typ 1: the lines of the sales statements) or purchases (0: the lines of receipt
-- documents at their prices) grouped by p_Uklad: 0 clients, 1 market segments, 2 assortment groups (each group's
-- path and name, so that subgroups carry a "\"), 3 warehouses. Each group row gives its number of clients with
-- their share of all clients, the quantity, the net value with its share and the average price; p_Jak 0 follows
-- each group with its items (captions beginning "--"). Every row carries the statement's whole quantity and value.
-- Filters are typed: clients as ranges, supplier, region, item groups and an item LIKE pattern (NULL: none).
CREATE OR REPLACE FUNCTION rp_StatZakupuSprz(p_DataOd timestamp, p_DataDo timestamp, p_Uklad integer,
    p_OdbOd bigint[], p_OdbDo bigint[], p_Dostawca integer, p_Region text, p_Grupy bigint, p_Maska text,
    p_Jak integer, p_Typ integer)
RETURNS TABLE (Napis varchar, IloscKontrhentow integer, ProcentKontrahentow numeric, Ilosc numeric,
               Wartosc numeric, ProcentWartosci numeric, SrCena numeric, IloscOg numeric, NettoOg numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH sprz AS (
        SELECT x.IDOdbiorcy AS odb, x.NrMag AS mag, x.WK, x.Indeks, x.NazwaInd AS nazwa, x.Asortyment AS asort,
               x.Ilosc AS il, x.WartNetto AS wa
          FROM Fn_Zest_PozycjeSprzedazy(0, p_DataOd, p_DataDo, 0, NULL, NULL, p_OdbOd, p_OdbDo, NULL, NULL, NULL,
                                        NULL, NULL, NULL, NULL, p_Dostawca, NULL, NULL, nullif(p_Region, ''),
                                        p_Grupy, p_Maska, NULL) x
         WHERE p_Typ = 1
    ),
    zak AS (
        SELECT h.IDOdbiorcy AS odb, h.Nr_Mag AS mag, s.WK, s.Indeks, ko.Nazwa AS nazwa, ko.Asortyment AS asort,
               s.WskaznikZmiany * s.IloscBrutto AS il,
               s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, s.Cena, s.UpustProcent,
                                                       Fn_Zest_KursDokumentu(h.Waluta, h.Kurs,
                                                                             (SELECT Fn_WalutaKrajowa()))) AS wa
          FROM tblDokTrans h
          JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
          LEFT JOIN tblKlienci k ON k.IDOdbiorcy = h.IDOdbiorcy
         WHERE coalesce(p_Typ, 1) <> 1 AND kd.FnDok = 1 AND Fn_KierunekDok(kd.Rodzaj) = 'P'
           AND h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
           AND (p_OdbOd IS NULL OR cardinality(p_OdbOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_OdbOd, p_OdbDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.IDOdbiorcy >= r.lo) AND (r.hi IS NULL OR h.IDOdbiorcy <= r.hi)))
           AND (p_Dostawca IS NULL OR h.IDOdbiorcy = p_Dostawca)
           AND (coalesce(p_Region, '') = '' OR k.Region = p_Region)
           AND (coalesce(p_Grupy, 0) <= 0 OR (coalesce(ko.Grupy, 0) & p_Grupy) <> 0)
           AND (p_Maska IS NULL OR s.Indeks LIKE p_Maska::citext)
    ),
    l AS (
        SELECT u.*, CASE coalesce(p_Uklad, 0)
                        WHEN 1 THEN coalesce(k.SymbolRynku, '')
                        WHEN 2 THEN coalesce(a.AsortNamePath || a.Nazwa, '')
                        WHEN 3 THEN lpad(u.mag::text, 4, '0')
                        ELSE lpad(coalesce(u.odb, 0)::text, 10, '0') END AS klucz,
               CASE coalesce(p_Uklad, 0)
                   WHEN 1 THEN coalesce(k.SymbolRynku, '') || ' - '
                               || coalesce((SELECT s.Nazwa FROM tslSegmenty s WHERE s.SymbolRynku = k.SymbolRynku), '')
                   WHEN 2 THEN coalesce(a.AsortNamePath || a.Nazwa, '')
                   WHEN 3 THEN u.mag || ' - ' || coalesce((SELECT m.Nazwa FROM tslMagazyn m WHERE m.Nr_Mag = u.mag), '')
                   ELSE coalesce(u.odb, 0) || ' - ' || coalesce(k.Nazwa_Firmy, '') END AS napis
          FROM (SELECT * FROM sprz UNION ALL SELECT * FROM zak) u
          LEFT JOIN tblKlienci k ON k.IDOdbiorcy = u.odb
          LEFT JOIN tslAsortyment a ON a.Asortyment = u.asort
    ),
    o AS (SELECT count(DISTINCT l.odb) AS kl, coalesce(sum(l.il), 0) AS il, coalesce(sum(l.wa), 0) AS wa FROM l),
    g AS (
        SELECT l.klucz, min(l.napis) AS napis, 0 AS poz, ''::text AS ind, count(DISTINCT l.odb)::integer AS kl,
               sum(l.il) AS il, sum(l.wa) AS wa
          FROM l GROUP BY l.klucz
        UNION ALL
        SELECT l.klucz, '-- ' || l.Indeks || ' ' || min(l.nazwa), 1, l.WK || '/' || l.Indeks::text,
               count(DISTINCT l.odb)::integer, sum(l.il), sum(l.wa)
          FROM l WHERE coalesce(p_Jak, 0) = 0 GROUP BY l.klucz, l.WK, l.Indeks
    )
    SELECT g.napis::varchar, g.kl, CASE WHEN o.kl = 0 THEN 0 ELSE Fn_ZaokrParzyste(g.kl * 100.0 / o.kl, 2) END, g.il, g.wa,
           CASE WHEN o.wa = 0 THEN 0 ELSE Fn_ZaokrParzyste(g.wa * 100 / o.wa, 2) END,
           CASE WHEN g.il = 0 THEN 0 ELSE round(g.wa / g.il, 2) END, o.il, o.wa
      FROM g CROSS JOIN o
     ORDER BY g.klucz COLLATE "C", g.poz, g.ind COLLATE "C";
$$;
