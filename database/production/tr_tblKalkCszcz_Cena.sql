-- A raw-material line of a cost calculation (Typ 1) is priced at what the material was bought for, never below zero;
-- the overhead lines (5, 7, 9) carry costs taken from the accounting, which may be. Refused in the program's words,
-- whatever writes the line.
CREATE OR REPLACE FUNCTION tr_tblKalkCszcz_Cena()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM Fn_SprawdzCene(NEW.Cena, format('Pozycja %s', coalesce(NEW.Indeks::text, NEW.Lp::text)));
    RETURN NEW;
END;
$$;
DROP TRIGGER IF EXISTS tblKalkCszcz_Cena ON tblKalkCszcz;
CREATE TRIGGER tblKalkCszcz_Cena BEFORE INSERT OR UPDATE OF Typ, Cena ON tblKalkCszcz
    FOR EACH ROW WHEN (NEW.Typ = 1 AND NOT NEW.Cena >= 0) EXECUTE FUNCTION tr_tblKalkCszcz_Cena();
