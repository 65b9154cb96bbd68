-- What one component line of a recipe needs for a quantity of the recipe's product, the one reckoning every reader of
-- a recipe shares (lists, trees, production orders, receipts, cost calculations, statements). The line's quantity is
-- for the recipe's base quantity (NaIlosc, 1 when not given) of product, counted in the product's unit (TypJM 0) or in
-- its kilograms (TypJM 1); a yield below 100 % (Wydajnosc, 100 when not given) raises it: a line yielding 80 % needs
-- 100/80 of its quantity. The caller gives the product's quantity both in its unit and in kilograms (Null where it
-- cannot tell); a recipe counted in the one the product's missing weight per unit leaves unknown is refused naming
-- the product, rather than needing 0 of everything.
CREATE OR REPLACE FUNCTION Fn_PotrzebaReceptury(p_IloscJM numeric, p_IloscKG numeric, p_TypJM integer,
                                                p_NaIlosc numeric, p_IloscLinii numeric, p_Wydajnosc numeric,
                                                p_WK integer, p_Indeks text)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_kg boolean := coalesce(p_TypJM, 0) <> 0;
    v_baza numeric := CASE WHEN v_kg THEN p_IloscKG ELSE p_IloscJM END;
    v_druga numeric := CASE WHEN v_kg THEN p_IloscJM ELSE p_IloscKG END;
BEGIN
    -- A weight of 0 turns a quantity of product into no kilograms (and kilograms into no quantity): as unknown.
    IF v_baza IS NULL OR (v_baza = 0 AND coalesce(v_druga, 0) <> 0) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV042',
            MESSAGE = format('Wyrób %s nie ma podanej wagi jednostki: jego receptury nie da się przeliczyć między '
                             'jednostką wyrobu a kilogramami.', p_Indeks),
            DETAIL = format('Kartoteka %s, indeks %s.', p_WK, p_Indeks);
    END IF;
    -- Multiplied out before the one division, so a quantity that divides evenly comes out exact.
    RETURN v_baza * coalesce(p_IloscLinii, 0) * 100
           / (coalesce(nullif(p_NaIlosc, 0), 1) * coalesce(nullif(p_Wydajnosc, 0), 100));
END;
$$;
