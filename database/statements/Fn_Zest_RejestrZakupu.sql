-- The VAT lines of the purchase invoices a purchase register covers: of one warehouse, issued and received within
-- the limits given (a NULL limit does not limit), of one tax month (NULL: any), of one supplier (NULL: any) and of
-- one kind (empty: any). Gross is net plus the line's VAT.
CREATE OR REPLACE FUNCTION Fn_Zest_RejestrZakupu(p_NrMag integer, p_DataOd1 date, p_DataDo1 date, p_DataOd2 date,
                                                 p_DataDo2 date, p_Mies integer, p_IDPlatnika integer, p_Typ text)
RETURNS TABLE (UID citext, Typ varchar, NrFaktury varchar, DataWplywu timestamp, DataWystawienia timestamp,
               IDOdbiorcy integer, GrupaPod varchar, VAT varchar, Netto numeric, Podatek numeric, Brutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT r.UID, r.Typ, r.NrFaktury, r.DataWplywu, r.DataWystawienia, r.IDOdbiorcy, s.GrupaPod, s.VAT, s.Netto,
           coalesce(s.PodatekVAT, 0), s.Netto + coalesce(s.PodatekVAT, 0)
      FROM tblRejZakupu r
      JOIN tblRejZakupuSzcz s ON s.MainUID = r.UID
     WHERE (r.NrMag = p_NrMag AND (r.NrMag IS NULL OR r.NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika()))))
       AND (p_DataOd1 IS NULL OR r.DataWystawienia >= p_DataOd1)
       AND (p_DataDo1 IS NULL OR r.DataWystawienia < p_DataDo1 + 1)
       AND (p_DataOd2 IS NULL OR r.DataWplywu >= p_DataOd2)
       AND (p_DataDo2 IS NULL OR r.DataWplywu < p_DataDo2 + 1)
       AND (p_Mies IS NULL OR r.Podatek = p_Mies)
       AND (p_IDPlatnika IS NULL OR r.IDOdbiorcy = p_IDPlatnika)
       AND (coalesce(trim(p_Typ), '') = '' OR lower(r.Typ) = lower(trim(p_Typ)));
$$;
