-- The list of one payment header (a bank statement, retail takings or a compensation): the firm of its
-- warehouse, the header's kind, date and numbers, and per paid document its number, issue date, amount and client.
DROP FUNCTION IF EXISTS rp_WycBankowy(varchar);
CREATE FUNCTION rp_WycBankowy(p_UID varchar)
RETURNS TABLE (Nazwa varchar, Data timestamp, Nr varchar, NrRap integer, NrFaktury varchar,
               DataWystawienia timestamp, Zaplacono numeric, IDOdbiorcy integer, Nazwa_Firmy varchar,
               Typ varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT m.NazwaFirmy::varchar, w.Data, w.NR::varchar, w.NrRap::integer,
           Fn_NumerDokSprzedazy(f.Prefix, f.NrDokumentu, f.Suffix), f.DataWystawienia, s.Zaplacono, f.IDOdbiorcy,
           k.Nazwa_Firmy::varchar, w.Typ::varchar
    FROM tblWplaty w
    JOIN tblWplatySzcz s ON s.UID_MainTab = w.UID
    LEFT JOIN tblDokSprzedazy f ON f.UID = s.UID_DokSprzedazy
    LEFT JOIN tblKlienci k ON k.IDOdbiorcy = f.IDOdbiorcy
    LEFT JOIN tslMagazyn m ON m.Nr_Mag = w.NrMag
    WHERE w.UID = p_UID::citext
    ORDER BY f.NrDokumentu, s.Aktualizacja, s.UID;
$$;
