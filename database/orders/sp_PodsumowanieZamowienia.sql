-- Totals of a customer order, valued as the invoice issued from it will be: each line's net value is the quantity at
-- the net price after its discount (Fn_Zest_WartoscLinii), each rate's VAT is reckoned once from that rate's net sum
-- (Fn_PodatekStawki), gross = net + VAT; the weights come from the items' bulk packaging (net and gross weight of a
-- package holding IloscWOpakZb units). One row, zeros for no lines.
CREATE OR REPLACE FUNCTION sp_PodsumowanieZamowienia(p_UID text)
RETURNS TABLE (WartoscNetto numeric, WartoscVat numeric, WartoscBrutto numeric, Waga numeric, WagaBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH linie AS (
        SELECT Fn_Zest_WartoscLinii(s.IloscZamawiana, s.CenaZbytuNetto, s.UpustProcent, 1) AS netto,
               coalesce(Fn_StawkaVAT(k.VAT), 0) AS stawka,
               CASE WHEN coalesce(k.IloscWOpakZb, 0) > 0
                    THEN s.IloscZamawiana / k.IloscWOpakZb * coalesce(k.OpZb_WagaNetto, 0) ELSE 0 END AS waga,
               CASE WHEN coalesce(k.IloscWOpakZb, 0) > 0
                    THEN s.IloscZamawiana / k.IloscWOpakZb * coalesce(k.OpZb_WagaBrutto, 0) ELSE 0 END AS wagab
          FROM tblZamowieniaSzcz s
          LEFT JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
         WHERE s.MainUID = p_UID::citext
    ), stawki AS (
        SELECT sum(netto) AS netto, Fn_PodatekStawki(sum(netto), stawka, false) AS vat FROM linie GROUP BY stawka
    )
    SELECT coalesce((SELECT sum(netto) FROM stawki), 0),
           coalesce((SELECT sum(vat) FROM stawki), 0),
           coalesce((SELECT sum(netto) + sum(vat) FROM stawki), 0),
           coalesce((SELECT round(sum(waga), 3) FROM linie), 0),
           coalesce((SELECT round(sum(wagab), 3) FROM linie), 0);
$$;
