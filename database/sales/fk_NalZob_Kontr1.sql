-- Receivables and liabilities of a contractor in the accounting program's database (tryb 0: receivables), for an
-- accounting unit, period and currency flag. That database is not reachable from here: the columns are given and no
-- row, so the receivables window shows an empty list in its accounting layout.
CREATE OR REPLACE FUNCTION fk_NalZob_Kontr1(p_Tryb integer, p_IDOdbiorcy integer, p_JednFK integer, p_Okres varchar,
                                            p_WWalucie integer)
RETURNS TABLE (Konto varchar, Faktura varchar, DataWystawienia date, TerminZaplaty date, DataZaplaty date,
               Wn numeric, Ma numeric, Waluta varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT NULL::varchar, NULL::varchar, NULL::date, NULL::date, NULL::date, NULL::numeric, NULL::numeric,
           NULL::varchar
     WHERE false AND p_Tryb IS NULL AND p_IDOdbiorcy IS NULL AND p_JednFK IS NULL AND p_Okres IS NULL
       AND p_WWalucie IS NULL;
$$;
