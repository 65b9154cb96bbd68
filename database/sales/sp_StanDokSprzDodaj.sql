-- Adds to the kept state of sales document p_UID (a reference in any letter case; nothing when the header is gone).
CREATE OR REPLACE FUNCTION sp_StanDokSprzDodaj(p_UID citext, p_Pozycji integer, p_Zatw integer, p_Fisk integer,
                                               p_Korekt integer, p_Zaplacono numeric)
RETURNS void
LANGUAGE sql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
    UPDATE tblDokSprzedazyStan s
       SET Pozycji = s.Pozycji + p_Pozycji, Zatwierdzonych = s.Zatwierdzonych + p_Zatw,
           Zafiskalizowanych = s.Zafiskalizowanych + p_Fisk, Korekt = s.Korekt + p_Korekt,
           Zaplacono = s.Zaplacono + p_Zaplacono
      FROM tblDokSprzedazy h
     WHERE h.UID = p_UID AND s.UID = h.UID::text COLLATE "C";
$$;

ALTER FUNCTION sp_StanDokSprzDodaj(citext, integer, integer, integer, integer, numeric) OWNER TO kalvero_silnik;
-- Only the kept-state triggers (running as kalvero_silnik) add to a state; a login calling it would forge one.
REVOKE ALL ON FUNCTION sp_StanDokSprzDodaj(citext, integer, integer, integer, integer, numeric) FROM PUBLIC;
