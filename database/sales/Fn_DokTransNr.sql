-- A stock document's number as the purchase register shows it (symbol of its code, number and suffix), and the
-- currency of a stock document (the home currency when there is none).
CREATE OR REPLACE FUNCTION Fn_DokTransNr(p_UID text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT left(trim(coalesce(k.Symbol, '')) || ' ' || h.Nr_dokum::text || coalesce('/' || nullif(h.Suffix, ''), ''),
                22)::varchar
      FROM tblDokTrans h LEFT JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE h.UID = p_UID::citext;
$$;

CREATE OR REPLACE FUNCTION Fn_WalutaDokumentu(p_UID text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT nullif(trim(h.Waluta), '') FROM tblDokTrans h WHERE h.UID = p_UID::citext),
                    Fn_WalutaKrajowa())::varchar;
$$;
