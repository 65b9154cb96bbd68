-- The day's gross takings of a warehouse by VAT rate, per login that issued the documents and per sales centre:
-- every sales document issued that day, a correction by its difference. An invoice written to a receipt
-- ("FaDoPar") is left out, the receipt it documents was counted already. The totals per rate are those the
-- documents print (sp_DokSprzedazySuma).
CREATE OR REPLACE FUNCTION Fn_SumaUtarguDziennegoWgVAT(p_NrMag integer, p_Dzien date)
RETURNS TABLE (VAT varchar, Uzytkownik citext, ID_CentraSprz integer, WartoscNetto numeric, WartoscVAT numeric,
               WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT s.VAT, d.Uzytkownik::citext, d.ID_CentraSprz, sum(s.WartoscNetto), sum(s.WartoscVAT), sum(s.WartoscBrutto)
      FROM tblDokSprzedazy d
     CROSS JOIN LATERAL sp_DokSprzedazySuma(d.UID::text) s
     WHERE d.NrMag = p_NrMag
       AND d.DataWystawienia >= p_Dzien AND d.DataWystawienia < p_Dzien + 1
       AND d.Typ <> 'FaDoPar'
     GROUP BY s.VAT, d.Uzytkownik::citext, d.ID_CentraSprz
     ORDER BY 1, 2, 3;
$$;
