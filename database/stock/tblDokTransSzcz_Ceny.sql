-- Keeps the prices of stock-document lines at zero or above, whoever writes them: a receipt's price becomes its
-- delivery's price, so a negative one would value the stock below nothing. A sale issue's line with a negative price
-- or gross price is left to its own refusal (sp_SprawdzPozycjeSprzedazy, "Cena sprzedaży nie może być ujemna."),
-- which the clerk knows; only its purchase price is checked here, and only when its own prices are not negative. The
-- trigger fires only for a line with a negative price (its WHEN clause), so ordinary writes pay nothing for it.
CREATE OR REPLACE FUNCTION tblDokTransSzcz_Ceny()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_opis text := format('Pozycja %s', NEW.Indeks);
BEGIN
    IF NEW.Cena < 0 OR NEW.CenaBrutto < 0 THEN
        PERFORM FROM public.tblDokTrans h JOIN public.tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
         WHERE h.UID = NEW.UID_MainTab AND Fn_KierunekDok(k.Rodzaj) = 'R' AND k.FnDok = 2;
        IF FOUND THEN
            RETURN NEW;
        END IF;
    END IF;
    PERFORM Fn_SprawdzCene(NEW.Cena, v_opis);
    PERFORM Fn_SprawdzCene(NEW.CenaBrutto, v_opis || ', cena brutto');
    PERFORM Fn_SprawdzCene(NEW.CenaZakupu, v_opis || ', cena zakupu');
    RETURN NEW;
END;
$$;

CREATE OR REPLACE TRIGGER tblDokTransSzcz_Ceny
    BEFORE INSERT OR UPDATE OF UID_MainTab, Cena, CenaBrutto, CenaZakupu ON tblDokTransSzcz
    FOR EACH ROW WHEN (NEW.Cena < 0 OR NEW.CenaBrutto < 0 OR NEW.CenaZakupu < 0)
    EXECUTE FUNCTION tblDokTransSzcz_Ceny();
