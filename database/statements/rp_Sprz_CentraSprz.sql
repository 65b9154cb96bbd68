-- Sales by sales centre and assortment group: quantity, average price, net value and its share of all centres.
CREATE OR REPLACE FUNCTION rp_Sprz_CentraSprz(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer,
    p_WK integer, p_ID_CentraSprz integer)
RETURNS TABLE (ID_CentraSprz integer, Nazwa varchar, AsortNamePath varchar, AsortymentNazwa varchar,
               Asortyment integer, Ilosc numeric, CenaS numeric, WartNetto numeric, Udzial numeric, Wszystko numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT x.ID_CentraSprz, coalesce(c.Nazwa, '')::varchar, coalesce(a.AsortNamePath, '')::varchar,
           coalesce(a.Nazwa, '')::varchar, x.Asortyment, x.il,
           CASE WHEN x.il = 0 THEN NULL ELSE round(x.wn / x.il, 2) END, x.wn,
           CASE WHEN x.wsz = 0 THEN NULL ELSE Fn_ZaokrParzyste(x.wn * 100 / x.wsz, 2) END, x.wsz
      FROM (SELECT s.ID_CentraSprz, s.Asortyment, sum(s.Ilosc) AS il, sum(s.WartNetto) AS wn, max(s.Wszystko) AS wsz
              FROM Fn_Zest_SprzedazCentrow(p_DataOd, p_DataDo, p_NrMag, p_WK) s
             GROUP BY s.ID_CentraSprz, s.Asortyment) x
      LEFT JOIN tslCentraSprzedazy c ON c.ID = x.ID_CentraSprz
      LEFT JOIN tslAsortyment a ON a.Asortyment = x.Asortyment
     WHERE p_ID_CentraSprz IS NULL OR x.ID_CentraSprz = p_ID_CentraSprz
     ORDER BY x.ID_CentraSprz, a.AsortNamePath::text COLLATE "C", a.Nazwa::text COLLATE "C", x.Asortyment;
$$;
