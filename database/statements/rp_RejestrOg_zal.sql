-- The summary sales register: per kind of document (its name) and VAT rate, the sums of the documents' totals.
CREATE OR REPLACE FUNCTION rp_RejestrOg_zal(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer, p_TypD integer)
RETURNS TABLE (NazwaT varchar, VAT varchar, Netto numeric, Brutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH d AS (SELECT * FROM Fn_Zest_DokumentyRejestru(p_DataOd, p_DataDo, p_NrMag, NULL, 0, p_TypD)),
    s AS (SELECT * FROM Fn_Zest_SumyDokSprzedazy((SELECT array_agg(d.UID) FROM d)))
    SELECT Fn_NazwaTypuDokSprz(d.Typ), s.VAT, sum(s.WartoscNetto), sum(s.WartoscBrutto)
      FROM d JOIN s ON s.UID = d.UID
     GROUP BY 1, 2
     ORDER BY 1, (trim(s.VAT) ~ '^[0-9]+([.,][0-9]+)?$') DESC, Fn_StawkaVAT(s.VAT) DESC, 2;
$$;
