-- A customer order for its printout: the header with the client's name, tax number and address.
CREATE OR REPLACE FUNCTION rp_Zamowienia(p_UID varchar)
RETURNS TABLE (UID text, Nr integer, NrZamKlienta text, Data date, TerminRealizacji integer, DataRealizacji date,
               Waluta text, SposobZaplaty text, TerminZaplDni integer, Uwagi text, Status integer,
               NrMag integer, IDOdbiorcy integer, NazwaFirmy text, Ulica text, KodPocztowy text, Miasto text,
               NIP text, KontaktowyEmail text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT z.UID::text, z.Nr, z.NrZamKlienta::text, z.Data::date, z.TerminRealizacji,
           (z.Data::date + z.TerminRealizacji)::date, z.Waluta::text, z.SposobZaplaty::text, z.TerminZaplDni::integer,
           z.Uwagi, z.Status::integer, z.Dok_NrMag::integer, z.IDOdbiorcy, k.Nazwa_Firmy::text, k.Ulica::text,
           k.Kod_Pocztowy::text, k.Miasto::text, k.NIP::text, z.KontaktowyEmail::text
    FROM tblZamowienia z
    LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
    WHERE z.UID = p_UID::citext;
$$;
