-- A sales document described for a payment line as the sales windows name it: its kind's name, number and issue
-- date ("Faktura Vat FV/12/2024 z 05-03-2024").
CREATE OR REPLACE FUNCTION Fn_Wplaty_DokInfo(p_UID varchar)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_OpisDokumentu(f.Typ, Fn_NumerDokSprzedazy(f.Prefix, f.NrDokumentu, f.Suffix), f.DataWystawienia)
    FROM tblDokSprzedazy f
    WHERE f.UID = p_UID::citext;
$$;
