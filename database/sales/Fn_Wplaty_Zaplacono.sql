-- What the payment lines have paid of a sales document, in the document's own currency: the home-currency amounts
-- for a home-currency document, the foreign amounts for one in another currency.
CREATE OR REPLACE FUNCTION Fn_Wplaty_Zaplacono(p_UID varchar)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(sum(CASE WHEN Fn_WalutaDokumentuDomyslna(p_UID) = 1 THEN s.Zaplacono
                             ELSE coalesce(s.KwotaWaluty, 0) END), 0)
      FROM tblWplatySzcz s WHERE s.UID_DokSprzedazy = p_UID::citext;
$$;
