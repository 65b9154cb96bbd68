-- The summary purchase register: per kind of purchase, tax group and VAT rate, the sums of the invoices' VAT lines.
CREATE OR REPLACE FUNCTION rp_RejestrZakOg(p_NrMag integer, p_DataOd1 date, p_DataDo1 date, p_DataOd2 date,
                                           p_DataDo2 date, p_Mies integer)
RETURNS TABLE (Typ varchar, GrupaPod varchar, Nazwa varchar, Vat varchar, Netto numeric, Podatek numeric,
               Brutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd1, p_DataDo1, p_DataOd2, p_DataDo2);
    SELECT Fn_NazwaTypuDokSprz(z.Typ), z.GrupaPod, Fn_Zest_NazwaGrupyPod(z.GrupaPod), z.VAT, sum(z.Netto),
           sum(z.Podatek), sum(z.Brutto)
      FROM Fn_Zest_RejestrZakupu(p_NrMag, p_DataOd1, p_DataDo1, p_DataOd2, p_DataDo2, p_Mies, NULL, NULL) z
     GROUP BY 1, 2, 3, 4
     ORDER BY 1, 2, (trim(z.VAT) ~ '^[0-9]+([.,][0-9]+)?$') DESC, Fn_StawkaVAT(z.VAT) DESC, 4;
$$;
