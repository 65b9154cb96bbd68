-- The header of a production order for its printouts, with its client's name and address.
CREATE OR REPLACE FUNCTION rp_ZleceniaProd(p_UID text)
RETURNS TABLE (UID citext, NrMag smallint, NrZlecenia citext, NrKontraktu varchar, Nazwa varchar,
               DataRozpoczecia timestamp, DataZakonczenia timestamp, DataRealizacji timestamp, Opis varchar,
               IDOdbiorcy integer, Waluta varchar, Nazwa_Firmy varchar, Miasto varchar, Ulica varchar,
               Kod_Pocztowy varchar, Majster text, Kierownik text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT z.UID, z.NrMag, z.NrZlecenia, z.NrKontraktu, z.Nazwa, z.DataRozpoczecia, z.DataZakonczenia,
           z.DataRealizacji, z.Opis, z.IDOdbiorcy, z.Waluta, k.Nazwa_Firmy::varchar, k.Miasto::varchar,
           k.Ulica::varchar, k.Kod_Pocztowy::varchar,
           (SELECT p.Nazwisko || ' ' || coalesce(p.Imie, '') FROM tblPracownicy p WHERE p.UID = z.UID_Pracownika),
           (SELECT p.Nazwisko || ' ' || coalesce(p.Imie, '') FROM tblPracownicy p
             WHERE p.UID = z.UID_Pracownika_kier)
      FROM tslNryZlecen z
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = z.IDOdbiorcy
     WHERE z.UID = p_UID::citext;
$$;
