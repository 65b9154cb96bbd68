-- A promoted item's price after its discount is the base price less the discount, to the grosz; whoever writes
-- the row gets the same price the window shows. No discount may take the price below zero.
CREATE OR REPLACE FUNCTION tr_tslPromocjeSzcz_Cena()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    NEW.CenaPoRabacie := Fn_CenaPoRabacie(NEW.CenaBazowa, NEW.Rabat);
    IF NEW.CenaPoRabacie < 0 THEN
        RAISE EXCEPTION USING ERRCODE = '23514',
            MESSAGE = format('Rabat %s%% daje ujemną cenę indeksu %s.', NEW.Rabat, NEW.Indeks);
    END IF;
    RETURN NEW;
END;
$$;

DROP TRIGGER IF EXISTS tslPromocjeSzcz_Cena ON tslPromocjeSzcz;
CREATE TRIGGER tslPromocjeSzcz_Cena BEFORE INSERT OR UPDATE OF CenaBazowa, Rabat, CenaPoRabacie ON tslPromocjeSzcz
    FOR EACH ROW EXECUTE FUNCTION tr_tslPromocjeSzcz_Cena();
