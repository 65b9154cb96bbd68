-- The item an order line of a partner's file names: our code, else the bar code, else the client's own code of the
-- order's client; the goods card file first. No row when none fits.
CREATE OR REPLACE FUNCTION Fn_ZnajdzIndeksZamowienia(p_MainUID text, p_Indeks text, p_EAN text)
RETURNS TABLE (WK smallint, Indeks citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT x.WK, x.Indeks FROM (
        SELECT ko.WK, ko.Indeks, 1 AS r FROM tblKartOp ko
         WHERE ko.Indeks = nullif(btrim(p_Indeks), '')::citext AND NOT coalesce(ko.Wycofany, false)
        UNION ALL
        SELECT ko.WK, ko.Indeks, 2 FROM tblKartOp ko
         WHERE ko.KodKreskowy = nullif(btrim(p_EAN), '') AND NOT coalesce(ko.Wycofany, false)
        UNION ALL
        SELECT o.WK, o.NaszIndeks, 3 FROM tslObceIndeksy o
          JOIN tblZamowienia z ON z.UID = p_MainUID::citext AND z.IDOdbiorcy = o.IDOdbiorcy
         WHERE o.Aktualny AND o.ObcyIndeks = nullif(btrim(p_Indeks), '')::citext
    ) x ORDER BY x.r, x.WK LIMIT 1;
$$;
