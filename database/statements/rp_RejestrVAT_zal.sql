-- A register's totals by VAT rate: the sums of its documents' totals of each rate, so that they equal the detailed
-- register's rows; for the advance-settlement register (p_Co1 4) also the settled advances' totals.
CREATE OR REPLACE FUNCTION rp_RejestrVAT_zal(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_Co text,
                                             p_Co1 integer, p_TypD integer)
RETURNS TABLE (VAT varchar, Netto numeric, Brutto numeric, ZalNetto numeric, ZalBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT r.VAT, sum(r.Netto), sum(r.Brutto), sum(r.ZalNetto), sum(r.ZalBrutto)
      FROM rp_RejestrSzcz_zal(p_DataOd, p_DataDo, p_NrMag, p_Co, p_Co1, p_TypD) r
     GROUP BY r.VAT
     ORDER BY (trim(r.VAT) ~ '^[0-9]+([.,][0-9]+)?$') DESC, Fn_StawkaVAT(r.VAT) DESC, r.VAT;
$$;
