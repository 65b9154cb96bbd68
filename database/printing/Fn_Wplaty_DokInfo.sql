-- A sales document described for a payment line as the sales windows name it: its kind's name, number and issue
-- date ("Faktura Vat FV/12/2024 z 05-03-2024"), in the 50 characters of the description. A prefix and a suffix too
-- long for it give way at their far ends, marked by an ellipsis, so the number itself and the date are always read.
CREATE OR REPLACE FUNCTION Fn_Wplaty_DokInfo(p_UID varchar)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_OpisDokumentu(f.Typ,
                            CASE WHEN length(x.p) + length(x.s) <= x.room THEN x.p || x.nr || x.s
                                 ELSE CASE WHEN length(x.p) <= c.ps THEN x.p
                                           WHEN c.ps > 0 THEN '…' || right(x.p, c.ps - 1) ELSE '' END
                                      || x.nr
                                      || CASE WHEN length(x.s) <= x.room - c.ps THEN x.s
                                              WHEN x.room - c.ps > 0 THEN left(x.s, x.room - c.ps - 1) || '…'
                                              ELSE '' END END,
                            f.DataWystawienia)
    FROM tblDokSprzedazy f
    -- The room the prefix and suffix share: 50 less the number and " z DD-MM-YYYY".
    CROSS JOIN LATERAL (SELECT coalesce(f.Prefix, '') AS p, coalesce(f.NrDokumentu::text, '') AS nr,
                               coalesce(f.Suffix, '') AS s,
                               greatest(37 - length(coalesce(f.NrDokumentu::text, '')), 0) AS room) x
    -- The prefix's share: half the room, or more when the suffix needs less.
    CROSS JOIN LATERAL (SELECT least(length(x.p), greatest(x.room - length(x.s), (x.room + 1) / 2)) AS ps) c
    WHERE f.UID = p_UID::citext;
$$;
