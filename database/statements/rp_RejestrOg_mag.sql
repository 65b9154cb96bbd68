-- The summary sales register by warehouse: per warehouse, kind of document and VAT rate, by issue date.
CREATE OR REPLACE FUNCTION rp_RejestrOg_mag(p_DataOd timestamp, p_DataDo timestamp)
RETURNS TABLE (NrMag smallint, Nazwa varchar, NazwaT varchar, VAT varchar, Netto numeric, Brutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH d AS (SELECT * FROM Fn_Zest_DokumentyRejestru(p_DataOd, p_DataDo, NULL, NULL, 0, 0)),
    s AS (SELECT * FROM Fn_Zest_SumyDokSprzedazy((SELECT array_agg(d.UID) FROM d)))
    SELECT d.NrMag, m.Nazwa, Fn_NazwaTypuDokSprz(d.Typ), s.VAT, sum(s.WartoscNetto), sum(s.WartoscBrutto)
      FROM d
      JOIN tslMagazyn m ON m.Nr_Mag = d.NrMag
      JOIN s ON s.UID = d.UID
     GROUP BY 1, 2, 3, 4
     ORDER BY 1, 3, (trim(s.VAT) ~ '^[0-9]+([.,][0-9]+)?$') DESC, Fn_StawkaVAT(s.VAT) DESC, 4;
$$;
