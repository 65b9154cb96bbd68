-- Receivables as of a day by client: this program's documents (p_FK 0), with the accounting program's imported
-- receivables (1), or those alone (2). p_Co 0 overdue only, 1 all unpaid; p_Co1 1 leaves out documents due on
-- their day of issue; p_PowDni and p_PowKwoty keep what is overdue by more days and left above the amount;
-- p_MaskaF is a LIKE pattern over the warehouse number. The client's address columns serve the reminder letters.
CREATE OR REPLACE FUNCTION rp_ZestNalPrzetFK1(p_WMag integer, p_Data timestamp, p_IDOdbiorcy integer,
    p_PowDni integer, p_Akwizytorzy text[], p_Trasa integer, p_Co integer, p_Co1 integer, p_FK integer,
    p_JK integer, p_RokObr text, p_PowKwoty numeric, p_MaskaF text)
RETURNS TABLE (Odb integer, NazwaOdb varchar, NIP varchar, Ulica varchar, Kod_Pocztowy varchar, Miasto varchar,
               UID varchar, Typ varchar, NrFaktury varchar, DataWystawienia timestamp, TerminZaplaty timestamp,
               SposobZaplaty varchar, PoTerminie integer, PozDoZaplaty numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_Data);
    WITH r AS (
        SELECT n.Odb, n.UID::varchar AS UID, n.Typ, n.NrFaktury, n.DataWystawienia, n.TerminZaplaty,
               n.SposobZaplaty, n.PoTerminie, n.PozDoZaplaty
          FROM Fn_Zest_Naleznosci(p_Data, p_WMag, p_IDOdbiorcy, NULL) n
         WHERE coalesce(p_FK, 0) <> 2
           AND (coalesce(p_MaskaF, '') = '' OR n.NrMag::text LIKE p_MaskaF)
           AND NOT (coalesce(p_Co1, 0) = 1 AND n.TerminZaplaty::date <= n.DataWystawienia::date)
        UNION ALL
        SELECT f.Odb, f.UID, 'FK'::varchar, f.NrFaktury, f.DataWystawienia, f.TerminZaplaty, ''::varchar,
               (p_Data::date - f.TerminZaplaty::date)::integer, f.PozDoZaplaty
          FROM Fn_Zest_NaleznosciFK(p_Data) f
         WHERE coalesce(p_FK, 0) IN (1, 2) AND f.PozDoZaplaty <> 0
           AND (p_IDOdbiorcy IS NULL OR f.Odb = p_IDOdbiorcy)
    )
    SELECT r.Odb, k.Nazwa_Firmy::varchar, coalesce(k.NIP, '')::varchar, coalesce(k.Ulica, '')::varchar,
           coalesce(k.Kod_Pocztowy, '')::varchar, coalesce(k.Miasto, '')::varchar, r.UID, r.Typ, r.NrFaktury,
           r.DataWystawienia, r.TerminZaplaty, r.SposobZaplaty, r.PoTerminie, r.PozDoZaplaty
      FROM r
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = r.Odb
     WHERE (coalesce(p_Co, 0) = 1 OR r.PoTerminie > 0)
       AND (p_PowDni IS NULL OR r.PoTerminie > p_PowDni)
       AND (p_PowKwoty IS NULL OR r.PozDoZaplaty > p_PowKwoty)
       AND ((p_Trasa IS NULL AND coalesce(cardinality(p_Akwizytorzy), 0) = 0)
            OR Fn_Zest_KlientNaleznosci(r.Odb, p_Akwizytorzy, p_Trasa))
     ORDER BY k.Nazwa_Firmy::text COLLATE "C", r.Odb, r.TerminZaplaty, r.NrFaktury::text COLLATE "C";
$$;
