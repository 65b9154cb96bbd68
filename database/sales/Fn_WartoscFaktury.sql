-- The value of a sales document's "winno być" lines before discounts (quantity × net price, to the grosz): the base
-- the client's discount limits are measured against.
CREATE OR REPLACE FUNCTION Fn_WartoscFaktury(p_UID text)
RETURNS numeric
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(sum(round(s.Cena * s.IloscBrutto, 2)), 0)
      FROM tblDokTransSzcz s JOIN tblDokTrans h ON h.UID = s.UID_MainTab
     WHERE h.UID_DokSprzedazy = p_UID::citext AND s.WskaznikZmiany = 1;
$$;
