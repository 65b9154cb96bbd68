-- The lines of the stock documents of a period that name a vehicle or a trailer, by vehicle; p_KodDok 0 takes
-- every code.
CREATE OR REPLACE FUNCTION rp_ZestDokPoj(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_KodDok integer)
RETURNS TABLE (Dokument varchar, Data_wystawienia date, Pojazd varchar, Naczepa varchar, Zamowienie varchar,
               Odbiorca varchar, Nazwa varchar, Ilosc numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT (k.Symbol || ' ' || coalesce(h.Prefix, '') || h.Nr_dokum::text || coalesce(h.Suffix, ''))::varchar,
           h.Data_wystawienia::date, coalesce(h.Pojazd, '')::varchar, coalesce(h.Naczepa, '')::varchar,
           coalesce(h.Zamowienie, '')::varchar, coalesce(kl.Nazwa_Firmy, '')::varchar, ko.Nazwa::varchar,
           s.WskaznikZmiany * s.IloscBrutto
      FROM tblDokTrans h
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
      JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
      JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
      LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = h.IDOdbiorcy
     WHERE h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
       AND (p_NrMag IS NULL OR p_NrMag = 0 OR h.Nr_Mag = p_NrMag)
       AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
       AND (coalesce(p_KodDok, 0) = 0 OR h.KodDok = p_KodDok)
       AND (coalesce(h.Pojazd, '') <> '' OR coalesce(h.Naczepa, '') <> '')
     ORDER BY h.Pojazd, h.Data_wystawienia, h.Nr_dokum, h.UID, s.UID;
$$;
