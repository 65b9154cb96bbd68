-- The stock documents of a period issued to the clients of delivery routes, in the order of the clients on their
-- route. NULL route or warehouse: every one; the codes are typed ranges (NULL or empty: every code).
CREATE OR REPLACE FUNCTION wi_TrasaDokumenty(p_DataOd timestamp, p_DataDo timestamp, p_Nr_Mag integer,
    p_IDTrasy integer, p_KodOd bigint[], p_KodDo bigint[])
RETURNS TABLE (NazwaTrasy varchar, IDODbiorcy integer, NrNaTrasie integer, Nazwa_Firmy varchar, Ulica varchar,
               Miasto varchar, Nr_Mag smallint, KodDok smallint, Nr_dokum varchar, Data_wystawienia date)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT (t.Nr::text || ' - ' || coalesce(t.Nazwa, ''))::varchar, kl.IDOdbiorcy, kl.NrNaTrasie,
           kl.Nazwa_Firmy::varchar, coalesce(kl.Ulica, '')::varchar, coalesce(kl.Miasto, '')::varchar, h.Nr_Mag,
           h.KodDok, (coalesce(h.Prefix, '') || h.Nr_dokum::text || coalesce(h.Suffix, ''))::varchar,
           h.Data_wystawienia::date
      FROM tblDokTrans h
      JOIN tblKlienci kl ON kl.IDOdbiorcy = h.IDOdbiorcy
      JOIN tslTrasy t ON t.Nr = kl.Trasa
     WHERE h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
       AND (p_Nr_Mag IS NULL OR h.Nr_Mag = p_Nr_Mag)
       AND (p_IDTrasy IS NULL OR kl.Trasa = p_IDTrasy)
       AND (p_KodOd IS NULL OR cardinality(p_KodOd) = 0 OR EXISTS (
               SELECT 1 FROM unnest(p_KodOd, p_KodDo) r (lo, hi)
                WHERE (r.lo IS NULL OR h.KodDok >= r.lo) AND (r.hi IS NULL OR h.KodDok <= r.hi)))
     ORDER BY t.Nr, kl.NrNaTrasie NULLS LAST, kl.IDOdbiorcy, h.Data_wystawienia, h.Nr_dokum, h.UID;
$$;
