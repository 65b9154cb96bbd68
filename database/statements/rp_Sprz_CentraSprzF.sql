-- Sales by sales centre, client and invoice: quantity, average price, net value and its share of all centres.
CREATE OR REPLACE FUNCTION rp_Sprz_CentraSprzF(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer,
    p_WK integer, p_ID_CentraSprz integer)
RETURNS TABLE (ID_CentraSprz integer, NazwaC varchar, IDOdbiorcy integer, Kontrahent varchar, NrFaktury varchar,
               DataWystawienia timestamp, Ilosc numeric, CenaS numeric, WartNetto numeric, Udzial numeric,
               Wszystko numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT x.ID_CentraSprz, coalesce(c.Nazwa, '')::varchar, x.IDOdbiorcy, coalesce(k.Nazwa_Firmy, '')::varchar,
           x.NrFaktury, x.DataWystawienia, x.il, CASE WHEN x.il = 0 THEN NULL ELSE round(x.wn / x.il, 2) END, x.wn,
           CASE WHEN x.wsz = 0 THEN NULL ELSE Fn_ZaokrParzyste(x.wn * 100 / x.wsz, 2) END, x.wsz
      FROM (SELECT s.ID_CentraSprz, s.IDOdbiorcy, s.UID, min(s.NrFaktury) AS NrFaktury,
                   min(s.DataWystawienia) AS DataWystawienia, sum(s.Ilosc) AS il, sum(s.WartNetto) AS wn,
                   max(s.Wszystko) AS wsz
              FROM Fn_Zest_SprzedazCentrow(p_DataOd, p_DataDo, p_NrMag, p_WK) s
             GROUP BY s.ID_CentraSprz, s.IDOdbiorcy, s.UID) x
      LEFT JOIN tslCentraSprzedazy c ON c.ID = x.ID_CentraSprz
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = x.IDOdbiorcy
     WHERE p_ID_CentraSprz IS NULL OR x.ID_CentraSprz = p_ID_CentraSprz
     ORDER BY x.ID_CentraSprz, k.Nazwa_Firmy::text COLLATE "C", x.IDOdbiorcy, x.DataWystawienia,
              x.NrFaktury::text COLLATE "C";
$$;
