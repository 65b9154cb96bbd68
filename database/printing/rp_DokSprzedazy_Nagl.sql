-- The header of a sales document as its printouts read it: the document, its recipient and payer with their
-- countries, the own bank account, the corrected document of a correction (from the first bound stock document
-- that names one) and the transport codes of the first bound stock document. Gross-priced kinds set Paragon.
DROP FUNCTION IF EXISTS rp_DokSprzedazy_Nagl(varchar);
CREATE FUNCTION rp_DokSprzedazy_Nagl(p_UID varchar)
RETURNS TABLE (UID varchar, Typ varchar, Paragon boolean, TypKorekty integer, DokSprz_typ varchar, Prefix varchar,
               NrDokumentu integer, Suffix varchar, NrDokumentuK varchar, DataWystawieniaK timestamp,
               DataSprzedazyK timestamp, DataWystawienia timestamp, DataSprzedazy timestamp, DataZaliczki timestamp,
               KwotaZaliczki numeric, SumaZaliczek numeric, ListaFakZal varchar, IDOdbiorcy integer,
               Nazwa_Firmy varchar, Kod_Pocztowy varchar, Miasto varchar, Ulica varchar, NIP varchar,
               NazwaKraju varchar, IDPlatnika integer, NazwaPlat varchar, KodPocztPlat varchar, MiastoPlat varchar,
               UlicaPlat varchar, NIPPlat varchar, NazwaKrajuPL varchar, ID_UKlienta varchar, Zamowienie varchar,
               ZamowienieNaDzien timestamp, RodzajTransportu varchar, SposobZaplaty varchar, TerminZaplaty timestamp,
               LiczbaDniZapl integer, PP boolean, NazwaBanku varchar, Konto varchar, SWIFT varchar,
               PrzyczynaKorekty varchar, Opis varchar, UserName varchar, TowarOdebral varchar,
               FaktureOdebral varchar, KodRodzajuTransportu varchar, KodTransakcjiWewn varchar,
               KodWarunkowDostaw varchar, KodWarunkowDostawMiejsce varchar, TransakcjaTrojstronna varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT f.UID::varchar, f.Typ::varchar, f.Typ IN ('FaVatPar', 'Paragon', 'FaKorPar'),
           kor.TypKorekty::integer,
           coalesce(fk.Typ, kor.DokSprz_Typ)::varchar,
           f.Prefix::varchar, f.NrDokumentu, f.Suffix::varchar,
           coalesce(Fn_NumerDokSprzedazy(fk.Prefix, fk.NrDokumentu, fk.Suffix), kor.DokSprz_NrDok)::varchar,
           CASE WHEN kor.TypKorekty = 2 THEN kor.DokSprz_DataWyst ELSE coalesce(fk.DataWystawienia, kor.DokSprz_DataWyst) END,
           CASE WHEN kor.TypKorekty = 2 THEN kor.DokSprz_DataSprz ELSE coalesce(fk.DataSprzedazy, kor.DokSprz_DataSprz) END,
           f.DataWystawienia, f.DataSprzedazy, f.DataZaliczki, coalesce(f.KwotaZaliczki, 0), 0::numeric, ''::varchar,
           f.IDOdbiorcy, k.Nazwa_Firmy::varchar, k.Kod_Pocztowy::varchar, k.Miasto::varchar, k.Ulica::varchar,
           k.NIP::varchar, kk.Nazwa::varchar,
           p.IDOdbiorcy, p.Nazwa_Firmy::varchar, p.Kod_Pocztowy::varchar, p.Miasto::varchar, p.Ulica::varchar,
           p.NIP::varchar, pk.Nazwa::varchar,
           k.ID_UKlienta::varchar, dok.Zamowienie::varchar, dok.ZamowienieNaDzien,
           f.RodzajTransportu::varchar, f.SposobZaplaty::varchar, f.TerminZaplaty,
           (f.TerminZaplaty::date - f.DataWystawienia::date),
           coalesce(f.pp, false),
           b.Nazwa::varchar, b.Konto::varchar, b.SWIFT::varchar,
           f.PrzyczynaKorekty::varchar, f.Opis::varchar, f.Uzytkownik::varchar, f.TowarOdebral::varchar,
           f.FaktureOdebral::varchar,
           dok.KodRodzajuTransportu::varchar, dok.KodTransakcjiWewn::varchar, dok.KodWarunkowDostaw::varchar,
           dok.KodWarunkowDostawMiejsce::varchar,
           CASE WHEN dok.TransakcjaTrojstronna THEN 'Tak' ELSE 'Nie' END::varchar
    FROM tblDokSprzedazy f
    LEFT JOIN tblKlienci k ON k.IDOdbiorcy = f.IDOdbiorcy
    LEFT JOIN tblKlienci p ON p.IDOdbiorcy = coalesce(k.IDPlatnika, f.IDOdbiorcy)
    LEFT JOIN tslKraje kk ON kk.IDKraju = k.IDKraju
    LEFT JOIN tslKraje pk ON pk.IDKraju = p.IDKraju
    LEFT JOIN LATERAL (SELECT d.* FROM tblDokTrans d WHERE d.UID_DokSprzedazy = f.UID
                       ORDER BY d.Data_wystawienia, d.Nr_dokum, d.UID LIMIT 1) dok ON true
    LEFT JOIN LATERAL (SELECT d.TypKorekty, d.DokSprz_UID, d.DokSprz_Typ, d.DokSprz_NrDok, d.DokSprz_DataWyst,
                              d.DokSprz_DataSprz
                       FROM tblDokTrans d
                       WHERE d.UID_DokSprzedazy = f.UID AND (d.DokSprz_UID IS NOT NULL OR d.TypKorekty IS NOT NULL)
                       ORDER BY d.Data_wystawienia, d.Nr_dokum, d.UID LIMIT 1) kor ON true
    LEFT JOIN tblDokSprzedazy fk ON fk.UID = kor.DokSprz_UID
    LEFT JOIN LATERAL (SELECT bw.Nazwa, bw.Konto, bw.SWIFT FROM tslBankiWlasne bw
                       WHERE bw.ID = f.IDBanku OR (f.IDBanku IS NULL AND bw.NrMag = f.NrMag)
                       ORDER BY (bw.ID = f.IDBanku) DESC NULLS LAST, bw.Domyslny DESC, bw.ID LIMIT 1) b ON true
    WHERE f.UID = p_UID::citext;
$$;
