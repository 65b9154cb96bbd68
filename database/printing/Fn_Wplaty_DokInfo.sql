-- A sales document described for a payment line: its kind, number and issue date ("FaVat FV/12/2024 z 05-03-2024").
CREATE OR REPLACE FUNCTION Fn_Wplaty_DokInfo(p_UID varchar)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT left(f.Typ || ' ' || Fn_NumerDokSprzedazy(f.Prefix, f.NrDokumentu, f.Suffix) || ' z ' ||
                to_char(f.DataWystawienia, 'DD-MM-YYYY'), 50)::varchar
    FROM tblDokSprzedazy f
    WHERE f.UID = p_UID::citext;
$$;
