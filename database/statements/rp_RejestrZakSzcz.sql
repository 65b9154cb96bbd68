-- The detailed purchase register: each invoice's VAT lines with the invoice's numbers, dates and supplier.
CREATE OR REPLACE FUNCTION rp_RejestrZakSzcz(p_NrMag integer, p_DataOd1 date, p_DataDo1 date, p_DataOd2 date,
                                             p_DataDo2 date, p_Mies integer, p_IDPlatnika integer, p_Typ text)
RETURNS TABLE (UID citext, NrFaktury varchar, DataWplywu timestamp, DataWystawienia timestamp, NIPPl varchar,
               REGONPl varchar, NazwaPl varchar, GrupaPod varchar, VAT varchar, Netto numeric, PodatekVat numeric,
               Brutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd1, p_DataDo1, p_DataOd2, p_DataDo2);
    SELECT z.UID, z.NrFaktury, z.DataWplywu, z.DataWystawienia, coalesce(k.NIP, '')::varchar,
           coalesce(k.REGON, '')::varchar, k.Nazwa_Firmy::varchar, z.GrupaPod, z.VAT, z.Netto, z.Podatek, z.Brutto
      FROM Fn_Zest_RejestrZakupu(p_NrMag, p_DataOd1, p_DataDo1, p_DataOd2, p_DataDo2, p_Mies, p_IDPlatnika, p_Typ) z
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
     ORDER BY coalesce(z.DataWplywu, z.DataWystawienia), z.NrFaktury, z.UID, z.GrupaPod,
              (trim(z.VAT) ~ '^[0-9]+([.,][0-9]+)?$') DESC, Fn_StawkaVAT(z.VAT) DESC, z.VAT;
$$;
