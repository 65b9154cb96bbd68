-- The value of a retail line from its gross unit price and quantity: gross (p_VAT NULL) rounded to the grosz, or the
-- net part of that gross value at the rate p_VAT. The two middle arguments are kept for callers that pass a discount
-- and its kind; a NULL discount leaves the price as it is.
CREATE OR REPLACE FUNCTION Fn_CenaPrzeliczonaPar(p_CenaBrutto numeric, p_Upust numeric, p_Rodzaj integer,
                                                 p_Ilosc numeric, p_VAT text)
RETURNS numeric(19, 4)
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN p_VAT IS NULL THEN w.brutto
                ELSE round(w.brutto / (1 + Fn_SzFa_StawkaVat(p_VAT) / 100), 2) END
      FROM (SELECT round(coalesce(p_CenaBrutto, 0) * (1 - coalesce(p_Upust, 0) / 100) * coalesce(p_Ilosc, 0), 2)
                   AS brutto) w;
$$;
