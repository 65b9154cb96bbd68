-- A document as the windows and printouts name it in one line: its kind's name, number and date
-- ("Faktura Vat FV/12/2024 z 05-03-2024"). The text keeps to 50 characters; a long kind name gives way, never the
-- number or the date.
CREATE OR REPLACE FUNCTION Fn_OpisDokumentu(p_Typ text, p_Numer text, p_Data timestamp)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (rtrim(left(d.nazwa, greatest(50 - length(d.reszta), 0))) || d.reszta)::varchar
    FROM (SELECT Fn_NazwaTypuDokSprz(p_Typ) AS nazwa,
                 ' ' || p_Numer || ' z ' || to_char(p_Data, 'DD-MM-YYYY') AS reszta) d;
$$;
