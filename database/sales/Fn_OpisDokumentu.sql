-- A document as the windows and printouts name it in one line: its kind's name, number and date
-- ("Faktura Vat FV/12/2024 z 05-03-2024"). The text keeps to 50 characters: a long kind name gives way first (and
-- with it the blank before the number), then a number too long for the line keeps its beginning and its end about
-- an ellipsis; the date stays whole.
CREATE OR REPLACE FUNCTION Fn_OpisDokumentu(p_Typ text, p_Numer text, p_Data timestamp)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (CASE WHEN 50 - length(n.numer) - length(n.data) > 1 AND d.nazwa <> ''
                 THEN rtrim(left(d.nazwa, 49 - length(n.numer) - length(n.data))) || ' '
                 ELSE '' END || n.numer || n.data)::varchar
    FROM (SELECT coalesce(Fn_NazwaTypuDokSprz(p_Typ), '') AS nazwa, coalesce(p_Numer, '') AS numer,
                 ' z ' || to_char(p_Data, 'DD-MM-YYYY') AS data) d
    CROSS JOIN LATERAL (
        SELECT CASE WHEN length(d.numer) + length(d.data) <= 50 THEN d.numer
                    ELSE left(d.numer, (49 - length(d.data)) / 2) || '…'
                         || right(d.numer, 49 - length(d.data) - (49 - length(d.data)) / 2) END AS numer,
               d.data) n;
$$;
