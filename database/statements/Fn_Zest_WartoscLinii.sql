-- A document line's value as its document states it, the one rule every statement values a line by: the quantity
-- (signed as the statement wants it) times the price after the line's discount (Fn_CenaPoRabacie, to the grosz),
-- rounded to the grosz; then in the home currency, times the document's rate (Fn_Zest_KursDokumentu; 1 keeps the
-- document's own currency), rounded to the grosz again, as the invoice rounds its home-currency total. Statements
-- reckon it for every line of a year: a standard SQL body, bound when it is created, folds into each query's plan.
CREATE OR REPLACE FUNCTION Fn_Zest_WartoscLinii(p_Ilosc numeric, p_Cena numeric, p_Rabat numeric, p_Kurs numeric)
RETURNS numeric
LANGUAGE sql IMMUTABLE PARALLEL SAFE
RETURN pg_catalog.round(pg_catalog.round(p_Ilosc OPERATOR(pg_catalog.*) public.Fn_CenaPoRabacie(p_Cena, p_Rabat), 2)
                        OPERATOR(pg_catalog.*) p_Kurs, 2);
