-- Whether a sales-document kind reckons its lines by gross price (the receipt kinds): "FaVatPar", "Paragon" and
-- "FaKorPar". The other kinds reckon by net price.
CREATE OR REPLACE FUNCTION Fn_TypDokSprzBrutto(p_Typ text)
RETURNS boolean
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(p_Typ IN ('FaVatPar', 'Paragon', 'FaKorPar'), false);
$$;
