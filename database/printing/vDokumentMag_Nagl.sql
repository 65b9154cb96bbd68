-- Headers of stock documents as every stock-document printout reads them: the code's name and symbol, the number,
-- the accounting period the date falls in (SymbolOk), the party with its country and payer, the internal
-- recipient, both warehouses of a transfer (the source first: for an issue this warehouse, for a receipt the
-- other one), the currency table, the code's footer definition and whether the sales document the stock document is
-- bound to states its values by gross prices (a receipt: CenyBrutto). The named views of the printouts read this.
DROP VIEW IF EXISTS vDokumentSprzedazy_Nagl, vDokumentZakupu_Nagl, vDokumentRW_Nagl, vDokumentMM_Nagl,
    vDokumentPMM_Nagl, vDokumentPW_nagl, vRozchodWgObcych_Nagl;
DROP VIEW IF EXISTS vDokumentMag_Nagl;
CREATE VIEW vDokumentMag_Nagl AS
SELECT dt.UID, dt.Nr_Mag, dt.Nr_dokum AS Nr_Dokum, Fn_OkresSpraw(dt.Data_wystawienia::date) AS SymbolOk,
       kd.Nazwa, kd.Symbol, dt.KodDok AS KODDok, dt.Prefix, dt.Suffix, dt.Data_wystawienia AS Data_Wystawienia,
       coalesce(nullif(dt.Nr_Faktury, ''), Fn_NumerDokSprzedazy(ds.Prefix, ds.NrDokumentu, ds.Suffix)) AS NR_FAKTURY,
       coalesce(dt.Data_Faktury, ds.DataWystawienia) AS Data_Faktury,
       dt.IDOdbiorcy, k.Nazwa_Firmy, k.Ulica, k.Kod_Pocztowy, k.Miasto, k.NIP, kr.Nazwa AS NazwaKraju,
       m.MetodaRozchodu, dt.Uzytkownik AS UserName, kd.DefDokFoot, kd.Rodzaj,
       dt.Waluta, dt.Kurs, dt.NrTabeli, dt.DzienTabeli,
       dt.IDOdbWew, ow.Nazwa AS NazwaOdbWew,
       mz.Nazwa AS NazwaMagZr, mz.Kod_Pocztowy AS KodPocztMagZr, mz.Miasto AS MiastoMagZr, mz.Ulica AS UlicaMagZr,
       md.Nazwa AS NazwaMagDoc, md.Kod_Pocztowy AS KodPocztMagDoc, md.Miasto AS MiastoMagDoc,
       md.Ulica AS UlicaMagDoc,
       p.IDOdbiorcy AS IDPlatnika, p.Nazwa_Firmy AS NazwaPlat, p.Kod_Pocztowy AS KodPocztPlat,
       p.Miasto AS MiastoPlat, p.Ulica AS UlicaPlat, p.NIP AS NIPPlat,
       k.ID_UKlienta, dt.Zamowienie AS ZAMOWIENIE, dt.ZamowienieZDnia,
       Fn_TypDokSprzBrutto(ds.Typ) AS CenyBrutto
FROM tblDokTrans dt
JOIN tslKodyDok kd ON kd.Nr_Mag = dt.Nr_Mag AND kd.KodDok = dt.KodDok
JOIN tslMagazyn m ON m.Nr_Mag = dt.Nr_Mag
LEFT JOIN tblDokSprzedazy ds ON ds.UID = dt.UID_DokSprzedazy
LEFT JOIN tblKlienci k ON k.IDOdbiorcy = dt.IDOdbiorcy
LEFT JOIN tblKlienci p ON p.IDOdbiorcy = coalesce(k.IDPlatnika, dt.IDOdbiorcy)
LEFT JOIN tslKraje kr ON kr.IDKraju = k.IDKraju
LEFT JOIN tslOdbWew ow ON ow.IDOdbWew = dt.IDOdbWew
LEFT JOIN tslMagazyn mo ON mo.Nr_Mag = coalesce(dt.Nr_MagPMM, dt.Z_Nr_Mag)
LEFT JOIN tslMagazyn mz ON mz.Nr_Mag = CASE WHEN Fn_KierunekDok(kd.Rodzaj) = 'P' THEN mo.Nr_Mag ELSE m.Nr_Mag END
LEFT JOIN tslMagazyn md ON md.Nr_Mag = CASE WHEN Fn_KierunekDok(kd.Rodzaj) = 'P' THEN m.Nr_Mag ELSE mo.Nr_Mag END;
