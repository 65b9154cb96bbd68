-- The sales document of a warehouse that a payment line of the accounting program pays: the one whose number
-- (prefix/number/suffix, or the number alone) is p_NrFakt and whose payer has the tax number p_Nip (digits only
-- compared; an empty tax number matches any payer). Of several, the oldest one still owing. UID is empty and IDpl
-- null when none matches. p_NrDow and p_Kwota are carried for the matching rules and not used yet.
CREATE OR REPLACE FUNCTION fk_ZaplNalWyc_UIDf(p_NrFakt varchar, p_Nip varchar, p_NrDow varchar, p_NrMag integer,
                                              p_Kwota numeric)
RETURNS TABLE (UID varchar, IDpl integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH k AS (
        SELECT d.UID, coalesce(o.IDPlatnika, d.IDOdbiorcy) AS idpl, d.DataWystawienia,
               coalesce((SELECT z.Zostalo FROM sp_Wplaty_Zostalo(d.UID::varchar) z LIMIT 1), 0) AS zostalo
          FROM tblDokSprzedazy d
          LEFT JOIN tblKlienci o ON o.IDOdbiorcy = d.IDOdbiorcy
          LEFT JOIN tblKlienci p ON p.IDOdbiorcy = coalesce(o.IDPlatnika, d.IDOdbiorcy)
         WHERE d.NrMag = p_NrMag AND trim(coalesce(p_NrFakt, '')) <> ''
           AND (upper(coalesce(d.Prefix, '') || '/' || d.NrDokumentu::text || '/' || coalesce(d.Suffix, ''))
                    = upper(trim(p_NrFakt))
                OR d.NrDokumentu::text = trim(p_NrFakt))
           AND (regexp_replace(coalesce(p_Nip, ''), '[^0-9]', '', 'g') = ''
                OR regexp_replace(coalesce(p.NIP, ''), '[^0-9]', '', 'g')
                       = regexp_replace(p_Nip, '[^0-9]', '', 'g'))
          
    )
    SELECT coalesce((SELECT k.UID::varchar FROM k ORDER BY (k.zostalo > 0) DESC, k.DataWystawienia, k.UID LIMIT 1),
                    ''),
           (SELECT k.idpl FROM k ORDER BY (k.zostalo > 0) DESC, k.DataWystawienia, k.UID LIMIT 1);
$$;
