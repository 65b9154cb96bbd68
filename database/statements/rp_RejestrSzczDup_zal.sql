-- The register of duplicates: one row per VAT rate of each duplicate issued in the period (by the day it was
-- issued), with the document's totals.
CREATE OR REPLACE FUNCTION rp_RejestrSzczDup_zal(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer,
                                                 p_Co1 integer)
RETURNS TABLE (UID citext, NrDuplikatu integer, DataDuplikatu date, NrFaktury varchar, DataWystawienia timestamp,
               DataSprzedazy timestamp, SposobZaplaty varchar, TerminZaplaty timestamp, NazwaPl varchar,
               NIPPl varchar, REGONPl varchar, VAT varchar, Netto numeric, Brutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT d.UID, x.NrDuplikatu, x.Data,
           (coalesce(d.Prefix, '') || d.NrDokumentu::text || coalesce(d.Suffix, ''))::varchar,
           d.DataWystawienia, d.DataSprzedazy, d.SposobZaplaty, d.TerminZaplaty,
           p.Nazwa_Firmy::varchar, coalesce(p.NIP, '')::varchar, coalesce(p.REGON, '')::varchar,
           s.VAT, s.WartoscNetto, s.WartoscBrutto
      FROM tslDuplikaty x
      JOIN Fn_Zest_DokumentyRejestru('1900-01-01', '9999-12-31', p_NrMag, NULL, p_Co1, 0) d ON d.UID = x.FaUID
      CROSS JOIN LATERAL sp_DokSprzedazySuma(d.UID::text) s
      LEFT JOIN tblKlienci o ON o.IDOdbiorcy = d.IDOdbiorcy
      LEFT JOIN tblKlienci p ON p.IDOdbiorcy = CASE WHEN d.DlaPlatnika AND o.IDPlatnika IS NOT NULL
                                                    THEN o.IDPlatnika ELSE d.IDOdbiorcy END
     WHERE x.Data >= p_DataOd::date AND x.Data <= p_DataDo::date
     ORDER BY x.Data, d.NrDokumentu, d.UID, x.NrDuplikatu,
              (trim(s.VAT) ~ '^[0-9]+([.,][0-9]+)?$') DESC, Fn_StawkaVAT(s.VAT) DESC, s.VAT;
$$;
