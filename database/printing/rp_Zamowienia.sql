-- A customer order for its printouts: the header with the client's name, tax number and address, the client's payer
-- (the client itself when it has none), the realisation date and the invoice currency.
DROP FUNCTION IF EXISTS rp_Zamowienia(varchar);
CREATE OR REPLACE FUNCTION rp_Zamowienia(p_UID varchar)
RETURNS TABLE (UID text, Nr integer, NrZamKlienta text, Data date, TerminRealizacji integer, DataRealizacji date,
               Waluta text, SposobZaplaty text, TerminZaplDni integer, Uwagi text, Status integer,
               NrMag integer, IDOdbiorcy integer, NazwaFirmy text, Ulica text, KodPocztowy text, Miasto text,
               NIP text, KontaktowyEmail text, IDPlatnika integer, NazwaPlat text, UlicaPlat text, KodPocztPlat text,
               MiastoPlat text, NipPlat text, Termin date, WalutaFaktury text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT z.UID::text, z.Nr, z.NrZamKlienta::text, z.Data::date, z.TerminRealizacji,
           (z.Data::date + z.TerminRealizacji)::date, z.Waluta::text, z.SposobZaplaty::text, z.TerminZaplDni::integer,
           z.Uwagi, z.Status::integer, z.Dok_NrMag::integer, z.IDOdbiorcy, k.Nazwa_Firmy::text, k.Ulica::text,
           k.Kod_Pocztowy::text, k.Miasto::text, k.NIP::text, z.KontaktowyEmail::text,
           p.IDOdbiorcy, p.Nazwa_Firmy::text, p.Ulica::text, p.Kod_Pocztowy::text, p.Miasto::text, p.NIP::text,
           (z.Data::date + z.TerminRealizacji)::date, coalesce(z.Waluta, k.DomyslnaWaluta)::text
    FROM tblZamowienia z
    LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
    LEFT JOIN tblKlienci p ON p.IDOdbiorcy = coalesce(k.IDPlatnika, k.IDOdbiorcy)
    WHERE z.UID = p_UID::citext;
$$;
