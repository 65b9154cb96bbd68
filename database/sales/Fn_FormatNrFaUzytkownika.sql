-- The prefix (p_Co 0) or suffix (p_Co 1) proposed for a new sales document: the warehouse's mask expanded for the
-- reference date, with the kind code for the document symbol. A running-number marker stays '#' (the number is
-- given only when the document is saved). Empty when the warehouse has no mask.
CREATE OR REPLACE FUNCTION Fn_FormatNrFaUzytkownika(p_Co integer, p_NrMag integer, p_Data timestamp, p_Typ text)
RETURNS varchar
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT left(coalesce(Fn_RozwinMaske(CASE WHEN p_Co = 0 THEN m.Prefix ELSE m.Suffix END, p_NrMag, p_Data, 0,
                                        p_Typ, NULL), ''), 30)::varchar
      FROM tslMagazyn m WHERE m.Nr_Mag = p_NrMag
    UNION ALL
    SELECT ''::varchar WHERE NOT EXISTS (SELECT 1 FROM tslMagazyn m WHERE m.Nr_Mag = p_NrMag)
    LIMIT 1;
$$;
