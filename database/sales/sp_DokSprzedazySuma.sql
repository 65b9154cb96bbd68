-- The totals of a sales document per VAT rate, as a Polish invoice states them: the VAT of a rate is reckoned once
-- from the sum of that rate's lines, never as the sum of the lines' own VAT (the two may differ by a grosz or more).
-- A net-priced kind sums the lines' net values (Fn_Zest_WartoscLinii: quantity × net price after discount, to the
-- grosz), takes the VAT of the sum (Fn_PodatekStawki) and gross = net + VAT. A gross-priced kind (receipts) sums the
-- lines' gross values and takes the VAT out of the sum, net = gross − VAT. A rate that is no
-- number ("zw", "np") or 0 has no VAT. A correction's "było" lines count negative, so its totals are the differences.
-- WagaTowaru: the signed weight of the goods in kg (quantity × the unit's weight), the same on every row.
-- In PL/pgSQL, so that its statement is planned once per session instead of at every call (every save of a document
-- reckons its amount due through it); a rate's percentage is read once per rate, not once per line.
CREATE OR REPLACE FUNCTION sp_DokSprzedazySuma(p_UID text)
RETURNS TABLE (VAT varchar, WartoscVAT numeric, WartoscNetto numeric, WartoscBrutto numeric, WagaTowaru numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
#variable_conflict use_column
BEGIN
    RETURN QUERY
    WITH d AS (SELECT x.UID, Fn_TypDokSprzBrutto(x.Typ) AS brutto FROM tblDokSprzedazy x WHERE x.UID = p_UID::citext),
    l AS (
        SELECT s.VAT,
               s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, CASE WHEN d.brutto THEN s.CenaBrutto
                                                                           ELSE s.Cena END, s.UpustProcent, 1)
                   AS wartosc,
               s.WskaznikZmiany * s.IloscBrutto
                   * CASE WHEN coalesce(ko.JM_ilosc, 0) = 0 THEN 0
                          ELSE round(10000 * coalesce(ko.JM_sp_przelicznik, 0) / ko.JM_ilosc) / 10000 END AS waga,
               d.brutto
          FROM d
          JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
    ),
    r AS (
        SELECT l.VAT, coalesce(Fn_StawkaVAT(l.VAT), 0) AS st, bool_or(l.brutto) AS brutto, sum(l.wartosc) AS wartosc
          FROM l GROUP BY l.VAT
    ),
    v AS (
        SELECT r.VAT, r.wartosc, r.brutto,
               Fn_PodatekStawki(r.wartosc, r.st, r.brutto) AS podatek
          FROM r
    )
    SELECT v.VAT::varchar, v.podatek,
           CASE WHEN v.brutto THEN v.wartosc - v.podatek ELSE v.wartosc END,
           CASE WHEN v.brutto THEN v.wartosc ELSE v.wartosc + v.podatek END,
           (SELECT round(coalesce(sum(l.waga), 0), 3) FROM l)
      FROM v
     ORDER BY (trim(v.VAT) ~ '^[0-9]+([.,][0-9]+)?$') DESC NULLS LAST, Fn_StawkaVAT(v.VAT) DESC, v.VAT;
END;
$$;
