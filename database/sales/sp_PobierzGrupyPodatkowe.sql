-- The tax groups a purchase invoice's VAT line may fall into; an invoice in a foreign currency adds imports.
CREATE OR REPLACE FUNCTION sp_PobierzGrupyPodatkowe(p_Waluta text)
RETURNS TABLE (Name varchar, Value varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT v.n::varchar, v.t::varchar
      FROM (VALUES (1, 'T', 'Towary handlowe'), (2, 'M', 'Materiały'), (3, 'U', 'Usługi'), (4, 'S', 'Środki trwałe'),
                   (5, 'I', 'Import towarów')) AS v (o, n, t)
     WHERE v.n <> 'I' OR coalesce(nullif(trim(p_Waluta), ''), Fn_WalutaKrajowa()) <> Fn_WalutaKrajowa()
     ORDER BY v.o;
$$;
