-- Stock documents of a period by document code with the user who wrote them; p_Uz (a login, empty for all) keeps
-- that user's documents. Filters as in rp_ZestDokum.
CREATE OR REPLACE FUNCTION rp_ZestDokumUz(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_Uz text,
    p_OdbOd bigint[], p_OdbDo bigint[], p_KodOd bigint[], p_KodDo bigint[])
RETURNS TABLE (KodDok smallint, NazwaK1 varchar, lp1 varchar, NazwaUz varchar, Nr_dokum varchar,
               Data_wystawienia date, Faktura varchar, Adres varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT h.KodDok, (h.KodDok::text || ' - ' || k.Nazwa)::varchar, h.UID::varchar,
           coalesce(h.Uzytkownik, '')::varchar,
           (coalesce(h.Prefix, '') || h.Nr_dokum::text || coalesce(h.Suffix, ''))::varchar,
           h.Data_wystawienia::date, coalesce(h.Nr_Faktury, '')::varchar,
           (h.IDOdbiorcy::text || ' - ' || coalesce(kl.Nazwa_Firmy::text, ''))::varchar
      FROM tblDokTrans h
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
      LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = h.IDOdbiorcy
     WHERE h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
       AND (p_NrMag IS NULL OR h.Nr_Mag = p_NrMag)
       AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
       AND (coalesce(p_Uz, '') = '' OR lower(h.Uzytkownik) = lower(p_Uz))
       AND (p_OdbOd IS NULL OR cardinality(p_OdbOd) = 0 OR EXISTS (
               SELECT 1 FROM unnest(p_OdbOd, p_OdbDo) r (lo, hi)
                WHERE (r.lo IS NULL OR h.IDOdbiorcy >= r.lo) AND (r.hi IS NULL OR h.IDOdbiorcy <= r.hi)))
       AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
               SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi)))
     ORDER BY h.KodDok, h.Data_wystawienia, h.Nr_dokum, h.UID;
$$;
