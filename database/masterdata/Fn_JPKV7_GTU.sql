-- The goods groups of the VAT tax report.
CREATE OR REPLACE FUNCTION Fn_JPKV7_GTU()
RETURNS TABLE (Symbol varchar(6), Nazwa varchar(100))
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT s::varchar(6), n::varchar(100) FROM (VALUES
        ('GTU_01', 'Napoje alkoholowe'), ('GTU_02', 'Paliwa'), ('GTU_03', 'Oleje opałowe i smarowe'),
        ('GTU_04', 'Wyroby tytoniowe'), ('GTU_05', 'Odpady'), ('GTU_06', 'Urządzenia elektroniczne'),
        ('GTU_07', 'Pojazdy i części'), ('GTU_08', 'Metale szlachetne i nieszlachetne'),
        ('GTU_09', 'Leki i wyroby medyczne'), ('GTU_10', 'Budynki, budowle i grunty'),
        ('GTU_11', 'Uprawnienia do emisji gazów cieplarnianych'), ('GTU_12', 'Usługi niematerialne'),
        ('GTU_13', 'Usługi transportowe i magazynowe')) v(s, n);
$$;
