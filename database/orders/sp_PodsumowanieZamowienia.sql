-- Totals of a customer order: each line's net value (quantity x net price less the discount) rounded to the grosz,
-- VAT worked out per rate on the sum of that rate's net values, gross = net + VAT; the weights come from the items'
-- bulk packaging (net and gross weight of a package holding IloscWOpakZb units). One row, zeros for no lines.
CREATE OR REPLACE FUNCTION sp_PodsumowanieZamowienia(p_UID text)
RETURNS TABLE (WartoscNetto numeric, WartoscVat numeric, WartoscBrutto numeric, Waga numeric, WagaBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH linie AS (
        SELECT round(s.IloscZamawiana * s.CenaZbytuNetto * (1 - coalesce(s.UpustProcent, 0) / 100), 2) AS netto,
               coalesce(Fn_StawkaVAT(k.VAT), 0) AS stawka,
               CASE WHEN coalesce(k.IloscWOpakZb, 0) > 0
                    THEN s.IloscZamawiana / k.IloscWOpakZb * coalesce(k.OpZb_WagaNetto, 0) ELSE 0 END AS waga,
               CASE WHEN coalesce(k.IloscWOpakZb, 0) > 0
                    THEN s.IloscZamawiana / k.IloscWOpakZb * coalesce(k.OpZb_WagaBrutto, 0) ELSE 0 END AS wagab
          FROM tblZamowieniaSzcz s
          LEFT JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
         WHERE s.MainUID = p_UID::citext
    ), stawki AS (
        SELECT sum(netto) AS netto, round(sum(netto) * stawka / 100, 2) AS vat FROM linie GROUP BY stawka
    )
    SELECT coalesce((SELECT sum(netto) FROM stawki), 0),
           coalesce((SELECT sum(vat) FROM stawki), 0),
           coalesce((SELECT sum(netto) + sum(vat) FROM stawki), 0),
           coalesce((SELECT round(sum(waga), 3) FROM linie), 0),
           coalesce((SELECT round(sum(wagab), 3) FROM linie), 0);
$$;
