-- The receipt printouts: one row per stock issue document bound to a sales document, with the sales
-- document's number, the login that issued it and the buyer.
DROP VIEW IF EXISTS vDokumentSprzedazyPar_Nagl;
CREATE VIEW vDokumentSprzedazyPar_Nagl AS
SELECT dt.UID, dt.UID_DokSprzedazy AS UID_DokSprz, kd.Symbol, dt.KodDok AS KODDok, dt.Nr_dokum AS Nr_Dokum,
       dt.Suffix, dt.Data_wystawienia AS Data_Wystawienia, ds.Prefix AS SP_Prefix, ds.NrDokumentu AS SP_NrDok,
       ds.Suffix AS SP_Suffix, ds.DataWystawienia AS SP_DataWystawienia, ds.Uzytkownik AS UserName,
       k.Nazwa_Firmy, k.Ulica, k.Kod_Pocztowy, k.Miasto
FROM tblDokTrans dt
JOIN tblDokSprzedazy ds ON ds.UID = dt.UID_DokSprzedazy
LEFT JOIN tslKodyDok kd ON kd.Nr_Mag = dt.Nr_Mag AND kd.KodDok = dt.KodDok
LEFT JOIN tblKlienci k ON k.IDOdbiorcy = ds.IDOdbiorcy;
