-- The open liabilities to a supplier, in the columns of the receivables review. Purchases are not recorded in this
-- database yet, so there is nothing to list; the purchase register gives this function its body.
CREATE OR REPLACE FUNCTION wi_PrzeglZobowiPlatnika(p_IDOdbiorcy integer)
RETURNS TABLE (Lp integer, Typ varchar, Napis varchar, DataF date, TerminZ date, KwotaFakt numeric, Waluta varchar,
               KwotaZapl numeric, Pozostalo numeric, Odbiorca integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT NULL::integer, NULL::varchar, NULL::varchar, NULL::date, NULL::date, NULL::numeric, NULL::varchar,
           NULL::numeric, NULL::numeric, p_IDOdbiorcy
     WHERE false;
$$;
