-- The VAT summary of a sales document, one row per rate. Net mode (p_Brutto 0): WN the net sum of the rate and
-- WB that sum with the tax of the rate reckoned once on it. Gross mode (1): WN the gross sum of the rate and WB
-- the net sum taken out of it once (Fn_PodatekStawki; a correction's rate from its difference). The tax of a rate
-- is WB - WN (gross mode WN - WB); the gross total of the document, its amount due, is the sum of the gross column.
DROP FUNCTION IF EXISTS rp_DokSprzedazy_VAT(varchar, integer, integer);
CREATE FUNCTION rp_DokSprzedazy_VAT(p_UID varchar, p_Brutto integer, p_Opakowania integer)
RETURNS TABLE (VAT varchar, WN numeric, WB numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT l.VAT, sum(l.WTN),
           CASE WHEN p_Brutto = 1 THEN sum(l.WTN) - Fn_PodatekStawki(sum(l.WTN), Fn_StawkaVAT(l.VAT), true)
                ELSE sum(l.WTN) + Fn_PodatekStawki(sum(l.WTN), Fn_StawkaVAT(l.VAT), false) END
    FROM rp_DokSprzedazy_Szcz_sf(p_UID, p_Brutto, p_Opakowania) l
    GROUP BY l.VAT
    ORDER BY Fn_StawkaVAT(l.VAT) DESC, l.VAT;
$$;
