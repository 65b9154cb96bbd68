-- The detailed sales register: one row per VAT rate of each document, with the totals the document states
-- (sp_DokSprzedazySuma), the payer, and for a correction the document it corrects. For the advance-settlement
-- register (p_Co1 4) also the settled advances' totals of that rate and their numbers (WykazFZ).
CREATE OR REPLACE FUNCTION rp_RejestrSzcz_zal(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_Co text,
                                              p_Co1 integer, p_TypD integer)
RETURNS TABLE (UID citext, NrFaktury varchar, DataWystawienia timestamp, DataSprzedazy timestamp,
               SposobZaplaty varchar, TerminZaplaty timestamp, NazwaPl varchar, NIPPl varchar, REGONPl varchar,
               NrFakturyK varchar, DataWystawieniaK timestamp, DataSprzedazyK timestamp, VAT varchar, Netto numeric,
               Brutto numeric, WykazFZ varchar, ZalNetto numeric, ZalBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH d AS (SELECT * FROM Fn_Zest_DokumentyRejestru(p_DataOd, p_DataDo, p_NrMag, p_Co, p_Co1, p_TypD)),
    s AS (SELECT * FROM Fn_Zest_SumyDokSprzedazy((SELECT array_agg(d.UID) FROM d)))
    SELECT d.UID,
           (coalesce(d.Prefix, '') || d.NrDokumentu::text || coalesce(d.Suffix, ''))::varchar,
           d.DataWystawienia, d.DataSprzedazy, d.SposobZaplaty, d.TerminZaplaty,
           p.Nazwa_Firmy::varchar, coalesce(p.NIP, '')::varchar, coalesce(p.REGON, '')::varchar,
           CASE WHEN kf.UID IS NOT NULL THEN Fn_NumerDokSprzedazy(kf.Prefix, kf.NrDokumentu, kf.Suffix)
                WHEN kh.UID IS NOT NULL THEN kh.DokSprz_NrDok
                WHEN kd.UID IS NOT NULL THEN Fn_NumerDokSprzedazy(kd.Prefix, kd.NrDokumentu, kd.Suffix) END::varchar,
           CASE WHEN kh.UID IS NOT NULL THEN coalesce(kf.DataWystawienia, kh.DokSprz_DataWyst)
                ELSE kd.DataWystawienia END::timestamp,
           CASE WHEN kh.UID IS NOT NULL THEN coalesce(kf.DataSprzedazy, kh.DokSprz_DataSprz)
                ELSE kd.DataSprzedazy END::timestamp,
           s.VAT, s.WartoscNetto, s.WartoscBrutto,
           CASE WHEN p_Co1 = 4 THEN
               (SELECT string_agg(coalesce(a.Prefix, '') || a.NrDokumentu::text || coalesce(a.Suffix, ''), ', '
                                  ORDER BY a.DataWystawienia, a.NrDokumentu)
                  FROM tblRozliczenieZaliczek z JOIN tblDokSprzedazy a ON a.UID = z.UID_DokSprzItem
                 WHERE z.UID_DokSprz = d.UID) END::varchar,
           coalesce(za.Netto, 0), coalesce(za.Brutto, 0)
      FROM d
      JOIN s ON s.UID = d.UID
      LEFT JOIN tblKlienci o ON o.IDOdbiorcy = d.IDOdbiorcy
      LEFT JOIN tblKlienci p ON p.IDOdbiorcy = CASE WHEN d.DlaPlatnika AND o.IDPlatnika IS NOT NULL
                                                    THEN o.IDPlatnika ELSE d.IDOdbiorcy END
      -- The corrected document as the correction's stock document names it (picked from the register, or its number
      -- and dates typed), as the correction's printout and the accounting file give it; else the first of the
      -- documents a period correction covers.
      LEFT JOIN LATERAL (SELECT h.UID, h.DokSprz_UID, h.DokSprz_NrDok, h.DokSprz_DataWyst, h.DokSprz_DataSprz
                           FROM tblDokTrans h
                          WHERE h.UID_DokSprzedazy = d.UID AND (h.DokSprz_UID IS NOT NULL OR h.DokSprz_NrDok IS NOT NULL)
                          ORDER BY h.Data_wystawienia, h.Nr_dokum, h.UID LIMIT 1) kh ON true
      LEFT JOIN tblDokSprzedazy kf ON kf.UID = kh.DokSprz_UID
      LEFT JOIN LATERAL (SELECT k.* FROM tblDokTrans h
                           JOIN tblDokSprzedazy_Korekty kk ON kk.UID_DokTrans = h.UID
                           JOIN tblDokSprzedazy k ON k.UID = kk.UID_DokSprzedazy_K
                          WHERE h.UID_DokSprzedazy = d.UID
                          ORDER BY k.DataWystawienia LIMIT 1) kd ON true
      LEFT JOIN LATERAL (SELECT sum(a.WartoscNetto) AS Netto, sum(a.WartoscBrutto) AS Brutto
                           FROM tblRozliczenieZaliczek z CROSS JOIN LATERAL sp_DokSprzedazySuma(z.UID_DokSprzItem::text) a
                          WHERE p_Co1 = 4 AND z.UID_DokSprz = d.UID AND a.VAT = s.VAT) za ON true
     ORDER BY d.DataWystawienia, d.NrMag, d.Typ, d.NrDokumentu, d.UID,
              (trim(s.VAT) ~ '^[0-9]+([.,][0-9]+)?$') DESC, Fn_StawkaVAT(s.VAT) DESC, s.VAT;
$$;
