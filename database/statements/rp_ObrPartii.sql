-- "Obroty partii": the stock document lines of a period whose chosen delivery belongs to the batch, in date order,
-- with their direction and signed quantity. The batch number is a bound value.
CREATE OR REPLACE FUNCTION rp_ObrPartii(p_NrPartii text, p_DataOd date, p_DataDo date)
RETURNS TABLE (Nr_Mag smallint, WK smallint, Indeks citext, Nazwa varchar, Kierunek text, Ilosc numeric,
               KodDok smallint, Nr_Dokum integer, Data_Wystawienia date, IDOdbiorcy integer, Nazwa_Firmy citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT dt.Nr_Mag, ds.WK, ds.Indeks, ko.Nazwa,
           CASE WHEN kd.Rodzaj = 1 THEN 'Przychód' ELSE 'Rozchód' END, ds.WskaznikZmiany * ds.IloscBrutto,
           dt.KodDok, dt.Nr_dokum, dt.Data_wystawienia::date, kl.IDOdbiorcy, kl.Nazwa_Firmy
      FROM tblDokTrans dt
      JOIN tblDokTransSzcz ds ON ds.UID_MainTab = dt.UID
      JOIN tblKartStanB sb ON sb.UID_MainTab = ds.WybranaDostawaUID
      JOIN tblKlienci kl ON kl.IDOdbiorcy = dt.IDOdbiorcy
      JOIN tblKartOp ko ON ko.WK = ds.WK AND ko.Indeks = ds.Indeks
      JOIN tslKodyDok kd ON kd.Nr_Mag = dt.Nr_Mag AND kd.KodDok = dt.KodDok
     WHERE sb.NrPartii = p_NrPartii AND dt.Data_wystawienia::date BETWEEN p_DataOd AND p_DataDo
     ORDER BY dt.Data_wystawienia, dt.KodDok, dt.Nr_dokum, ds.UID;
$$;
