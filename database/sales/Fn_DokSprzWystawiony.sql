-- Whether a sales document is issued: a line of a stock document bound to it is approved or has gone through the
-- fiscal printer, or its receipt was sent to the printer and awaits confirmation.
CREATE OR REPLACE FUNCTION Fn_DokSprzWystawiony(p_UID text)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT EXISTS (SELECT 1 FROM tblDokTrans b JOIN tblDokTransSzcz s ON s.UID_MainTab = b.UID
                    WHERE b.UID_DokSprzedazy = p_UID::citext
                      AND (s.Zatwierdzone OR coalesce(s.DrukarkaFiskalna, false)))
        OR EXISTS (SELECT 1 FROM tblParagonWyslany w WHERE w.UID_DokSprzedazy = p_UID::citext);
$$;
