-- An order line as the program's refusals name it: "Pozycja 0001 (A) zamówienia nr 7" for a customer order's line,
-- "Pozycja A zamówienia własnego nr 3" for an own order's; from the line's values, so that a line not yet written (or
-- one read before it was deleted) is named as well as one in its table.
CREATE OR REPLACE FUNCTION Fn_NazwaPozycjiZamowienia(p_Wlasna boolean, p_ZamUID text, p_PozZam text, p_Indeks text)
RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN p_Wlasna
                THEN format('Pozycja %s zamówienia własnego nr %s', p_Indeks,
                            (SELECT z.Nr FROM tblZamowieniaWlasne z WHERE z.UID = p_ZamUID::citext))
                ELSE format('Pozycja %s (%s) zamówienia nr %s', coalesce(p_PozZam, ''), p_Indeks,
                            (SELECT z.Nr FROM tblZamowienia z WHERE z.UID = p_ZamUID::citext)) END;
$$;
