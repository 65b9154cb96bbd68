-- Stock documents of a period by document code: one row per document (p_Jak 1) or per document line (other), with the
-- quantity, the value at the realisation price after the line's discount (net, gross when p_CenaR is 1), as the
-- document states it, in the home currency (times the document's rate), and the value at the stock price the stock
-- engine booked for the line. A document's row (p_Jak 1) takes the document's own totals, net or gross (each rate's VAT
-- reckoned once), not the sum of its lines at gross prices. The filters are typed values: a NULL (or an empty array)
-- does not filter; ranges come as two arrays of ends (NULL: open end). p_Uklad 3 keys the inner group by the line's
-- account instead of its document; p_Cena 1 shows the stock price of the line instead of its realisation price. The
-- production-order number filter reads a line's number (else its document's) as the order's number is read.
CREATE OR REPLACE FUNCTION rp_ZestDokum(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_WK integer,
    p_OdbOd bigint[], p_OdbDo bigint[], p_KodOd bigint[], p_KodDo bigint[], p_Asortyment integer, p_Grupy bigint,
    p_Uklad integer, p_Jak integer, p_Cena integer, p_CenaR integer, p_Zlecenie text)
RETURNS TABLE (KodDok smallint, NazwaK varchar, Nr_dokum varchar, Data_wystawienia date, Faktura varchar,
               IDOdbiorcy integer, Adres varchar, Nazwa_Firmy varchar, SymbGr varchar, WK smallint, Indeks citext,
               Nazwa varchar, Jm varchar, CenaW numeric, Ilosc numeric, WartoscDok1 numeric, WartoscZak numeric,
               Rodzaj smallint, KontoDzial varchar, NrPartii1 varchar, VAT varchar, NrZlecenia1 varchar,
               Zatwierdzone integer)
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
    -- The sales kinds that lead with gross prices, asked once for each kind and not for every line.
    WITH bt AS MATERIALIZED (
        SELECT t.Typ, Fn_TypDokSprzBrutto(t.Typ) AS brutto FROM (SELECT DISTINCT y.Typ FROM tblDokSprzedazy y) t
    ),
    l AS (
        SELECT h.UID, h.KodDok, k.Nazwa::varchar AS NazwaK, k.Rodzaj,
               (coalesce(h.Prefix, '') || h.Nr_dokum::text || coalesce(h.Suffix, ''))::varchar AS nr,
               h.Nr_dokum AS nrn, h.Data_wystawienia::date AS dw, coalesce(h.Nr_Faktury, '')::varchar AS fakt,
               h.IDOdbiorcy, coalesce(kl.Nazwa_Firmy, '')::varchar AS firma,
               concat_ws(', ', nullif(kl.Nazwa_Firmy::text, ''),
                         nullif(trim(coalesce(kl.Kod_Pocztowy, '') || ' ' || coalesce(kl.Miasto, '')), ''),
                         nullif(kl.Ulica, ''))::varchar AS adres,
               s.UID AS luid, s.WK, s.Indeks, ko.Nazwa::varchar AS nazwa, ko.JM::varchar AS jm,
               s.WskaznikZmiany * s.IloscBrutto AS il,
               CASE WHEN p_CenaR = 1 THEN s.CenaBrutto ELSE s.Cena END AS cn, s.UpustProcent AS up,
               Fn_CenaPoRabacie(CASE WHEN p_CenaR = 1 THEN s.CenaBrutto ELSE s.Cena END, s.UpustProcent) AS cr,
               Fn_Zest_KursDokumentu(h.Waluta, h.Kurs, (SELECT Fn_WalutaKrajowa())) AS kurs,
               coalesce(s.Konto, '')::varchar AS konto, coalesce(s.NrPartiiWpr, '')::varchar AS partia,
               s.VAT::varchar AS vat, coalesce(s.NrZlecenia, h.NrZlecenia, '')::varchar AS zl, s.Zatwierdzone,
               -- The document's own line value, at the prices its sales document leads with (gross for the receipt
               -- kinds, else net), in its own currency: what its totals are reckoned from; only a document's row
               -- needs it.
               coalesce(bt.brutto, false) AS bd,
               CASE WHEN p_Jak = 1 THEN s.WskaznikZmiany
                                        * Fn_Zest_WartoscLinii(s.IloscBrutto,
                                                               CASE WHEN bt.brutto THEN s.CenaBrutto ELSE s.Cena END,
                                                               s.UpustProcent, 1) END AS wd
          FROM tblDokTrans h
          JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
          LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = h.IDOdbiorcy
          LEFT JOIN tblDokSprzedazy ds ON ds.UID = h.UID_DokSprzedazy
          LEFT JOIN bt ON bt.Typ = ds.Typ
         WHERE h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
           AND (p_NrMag IS NULL OR h.Nr_Mag = p_NrMag)
           AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_WK IS NULL OR s.WK = p_WK)
           AND (p_OdbOd IS NULL OR cardinality(p_OdbOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_OdbOd, p_OdbDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.IDOdbiorcy >= r.lo) AND (r.hi IS NULL OR h.IDOdbiorcy <= r.hi)))
           AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
                   SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                    WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi)))
           AND (p_Asortyment IS NULL OR ko.Asortyment = p_Asortyment)
           AND (p_Grupy IS NULL OR p_Grupy <= 0 OR (coalesce(ko.Grupy, 0) & p_Grupy) <> 0)
           AND (coalesce(p_Zlecenie, '') = ''
                OR lower(btrim(translate(coalesce(nullif(s.NrZlecenia, ''), h.NrZlecenia), E'\t', ' ')))
                   = lower(btrim(translate(p_Zlecenie, E'\t', ' '))))
    ),
    v AS (
        SELECT l.*, Fn_Zest_WartoscLinii(l.il, l.cn, l.up, l.kurs) AS wr, sign(l.il) * round(coalesce(z.v, 0), 2) AS wz
          FROM l LEFT JOIN LATERAL (
                   -- What the stock engine booked for the line, found through its allocations' index.
                   SELECT abs(sum(a.Ilosc * a.CenaZakupu)) AS v FROM tblDokTransSzczDostawy a
                    WHERE a.LiniaC = l.luid::text) z ON true
    ),
    -- A document's own totals, as its invoice or printout states them: each rate's VAT reckoned once from the rate's
    -- sum (Fn_PodatekStawki), net or gross as asked, in the home currency per rate, to the grosz.
    dv AS (
        SELECT v.UID, v.vat, sum(v.wd) AS s, bool_or(v.bd) AS bd, max(v.kurs) AS k
          FROM v WHERE p_Jak = 1
         GROUP BY v.UID, v.vat
    ),
    dt AS (
        SELECT dv.UID,
               sum(round(CASE WHEN p_CenaR = 1 THEN CASE WHEN dv.bd THEN dv.s ELSE dv.s + x.podatek END
                              ELSE CASE WHEN dv.bd THEN dv.s - x.podatek ELSE dv.s END END * dv.k, 2)) AS w
          FROM dv
          CROSS JOIN LATERAL (SELECT Fn_PodatekStawki(dv.s, coalesce(Fn_StawkaVAT(dv.vat), 0), dv.bd) AS podatek) x
         GROUP BY dv.UID
    ),
    r AS (
        SELECT v.KodDok, v.NazwaK, v.nr, v.nrn, v.dw, v.fakt, v.IDOdbiorcy, v.adres, v.firma,
               (CASE WHEN p_Uklad = 3 THEN v.konto ELSE v.UID::text END)::varchar AS symb, v.WK, v.Indeks,
               v.nazwa, v.jm,
               CASE WHEN p_Cena = 1 THEN CASE WHEN v.il = 0 THEN 0 ELSE round(v.wz / v.il, 2) END
                    ELSE round(v.cr * v.kurs, 2) END
                   AS cena,
               v.il, v.wr, v.wz, v.Rodzaj, v.konto, v.partia, v.vat, v.zl,
               CASE WHEN v.Zatwierdzone THEN 1 ELSE 0 END AS zatw, v.luid::text AS ord
          FROM v WHERE p_Jak IS DISTINCT FROM 1
        UNION ALL
        SELECT v.KodDok, v.NazwaK, v.nr, v.nrn, v.dw, v.fakt, v.IDOdbiorcy, v.adres, v.firma, v.UID::varchar,
               NULL, NULL, NULL, NULL, NULL, sum(v.il), min(dt.w), sum(v.wz), v.Rodzaj, NULL, NULL, NULL,
               NULL, CASE WHEN bool_and(v.Zatwierdzone) THEN 1 ELSE 0 END, ''
          FROM v JOIN dt ON dt.UID = v.UID WHERE p_Jak = 1
         GROUP BY v.UID, v.KodDok, v.NazwaK, v.nr, v.nrn, v.dw, v.fakt, v.IDOdbiorcy, v.adres, v.firma, v.Rodzaj
    )
    SELECT r.KodDok, r.NazwaK, r.nr, r.dw, r.fakt, r.IDOdbiorcy, r.adres, r.firma, r.symb, r.WK, r.Indeks, r.nazwa,
           r.jm, r.cena, r.il, r.wr, r.wz, r.Rodzaj, r.konto, r.partia, r.vat, r.zl, r.zatw
      FROM r
     ORDER BY r.KodDok, CASE WHEN p_Uklad = 3 THEN r.symb END, r.dw, r.nrn, r.symb, r.ord;
END;
$$;
