-- "Obroty partii": the stock document lines of a period that moved goods of the batch, found through the engine's
-- allocation rows on the batch's deliveries (an issue line takes its goods wherever FIFO or LIFO found them), in
-- date order, with their direction and the signed quantity they moved. The batch number is a bound value.
CREATE OR REPLACE FUNCTION rp_ObrPartii(p_NrPartii text, p_DataOd date, p_DataDo date)
RETURNS TABLE (Nr_Mag smallint, WK smallint, Indeks citext, Nazwa varchar, Kierunek text, Ilosc numeric,
               KodDok smallint, Nr_Dokum integer, Data_Wystawienia date, IDOdbiorcy integer, Nazwa_Firmy citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT dt.Nr_Mag, ds.WK, ds.Indeks, ko.Nazwa,
           CASE WHEN kd.Rodzaj = 1 THEN 'Przychód' ELSE 'Rozchód' END, sum(a.Ilosc),
           dt.KodDok, dt.Nr_dokum, dt.Data_wystawienia::date, kl.IDOdbiorcy, kl.Nazwa_Firmy
      FROM tblKartStanB sb
      JOIN tblDokTransSzczDostawy a ON a.UID_Dostawy = sb.UID_MainTab AND a.Data BETWEEN p_DataOd AND p_DataDo
      JOIN tblDokTransSzcz ds ON ds.UID = a.UID_Linii
      JOIN tblDokTrans dt ON dt.UID = ds.UID_MainTab
      JOIN tblKlienci kl ON kl.IDOdbiorcy = dt.IDOdbiorcy
      JOIN tblKartOp ko ON ko.WK = ds.WK AND ko.Indeks = ds.Indeks
      JOIN tslKodyDok kd ON kd.Nr_Mag = dt.Nr_Mag AND kd.KodDok = dt.KodDok
     WHERE sb.NrPartii = p_NrPartii
     GROUP BY dt.Nr_Mag, ds.WK, ds.Indeks, ko.Nazwa, kd.Rodzaj, dt.KodDok, dt.Nr_dokum, dt.Data_wystawienia, dt.UID,
              kl.IDOdbiorcy, kl.Nazwa_Firmy, ds.UID
     ORDER BY dt.Data_wystawienia, dt.KodDok, dt.Nr_dokum, ds.UID;
$$;
