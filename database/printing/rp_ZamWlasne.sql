-- An own order for its printout: the header with the supplier's name, tax number and address, the delivery
-- warehouse, the ordering employee and the order's value.
CREATE OR REPLACE FUNCTION rp_ZamWlasne(p_UID varchar)
RETURNS TABLE (UID text, Nr integer, IDDostawcy integer, NazwaFirmy text, Ulica text, KodPocztowy text, Miasto text,
               NIP text, NrMagDostawy integer, NazwaMagazynu text, DataZam date, DataDost date, SposobZaplaty text,
               TerminZaplaty date, Uwagi text, Archiwum boolean, Pracownik text, WartoscZam numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT z.UID::text, z.Nr, z.IDDostawcy, k.Nazwa_Firmy::text, k.Ulica::text, k.Kod_Pocztowy::text, k.Miasto::text,
           k.NIP::text, z.NrMagDostawy::integer, m.Nazwa::text, z.DataZam::date, z.DataDost::date,
           z.SposobZaplaty::text, z.TerminZaplaty::date, z.Uwagi, z.Archiwum,
           (SELECT p.Nazwisko || ' ' || coalesce(p.Imie, '') FROM tblPracownicy p WHERE p.UID = z.UID_Pracownika)::text,
           coalesce((SELECT round(sum(s.IlZam * coalesce(s.CenaReal, 0)), 2) FROM tblZamowieniaWlasneSzcz s
                      WHERE s.UIDMain = z.UID), 0)
    FROM tblZamowieniaWlasne z
    LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDDostawcy
    LEFT JOIN tslMagazyn m ON m.Nr_Mag = z.NrMagDostawy
    WHERE z.UID = p_UID::citext;
$$;
