-- The discounts granted in a period on the sales documents of a warehouse (NULL: all), per client and discount.
CREATE OR REPLACE FUNCTION rp_ZestUpusty1(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_WOdb integer,
                                          p_WStatusKlienta text, p_WSymbolRynku text)
RETURNS TABLE (IDOdbiorcy integer, NazwOdb varchar, NazwaUp varchar, Wykorzystanie numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT d.IDOdbiorcy, k.Nazwa_Firmy::varchar, coalesce(t.Nazwa, 'Upust ' || g.IDUpustu)::varchar,
           sum(g.KwotaUpustu)
      FROM tslUdzieloneUpusty g
      JOIN tblDokSprzedazy d ON d.UID = g.UIDDokSprzedazy
      JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
      LEFT JOIN tslUpusty t ON t.ID = g.IDUpustu
     WHERE d.DataWystawienia >= p_DataOd::date AND d.DataWystawienia < p_DataDo::date + 1
       AND (p_NrMag IS NULL OR d.NrMag = p_NrMag)
       AND (d.NrMag IS NULL OR d.NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
       AND (p_WOdb IS NULL OR d.IDOdbiorcy = p_WOdb)
       AND (coalesce(p_WStatusKlienta, '') = '' OR k.StatusKlienta = p_WStatusKlienta)
       AND (coalesce(p_WSymbolRynku, '') = '' OR k.SymbolRynku = p_WSymbolRynku)
     GROUP BY d.IDOdbiorcy, k.Nazwa_Firmy, t.Nazwa, g.IDUpustu
     ORDER BY k.Nazwa_Firmy, d.IDOdbiorcy, g.IDUpustu;
$$;
