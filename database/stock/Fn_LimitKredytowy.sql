-- What a client's credit limit leaves for one document (home currency): the limit, plus the authorisation attached
-- to the document, less the gross value of the client's other sale issues dated in the accounting period (each line
-- at its gross price after the line's discount, as the document states its value, Fn_Zest_WartoscLinii). NULL
-- when the client has no limit. The accounting unit is taken for the callers' sake; one unit is kept here.
CREATE OR REPLACE FUNCTION Fn_LimitKredytowy(p_UID text, p_Okres text, p_JednFK integer)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok record;
    v_limit numeric;
    v_od timestamp;
    v_do timestamp;
BEGIN
    SELECT h.UID, h.IDOdbiorcy INTO v_dok FROM tblDokTrans h WHERE h.UID = p_UID::citext;
    IF NOT FOUND THEN
        RETURN NULL;
    END IF;
    SELECT k.LimitKredytowy INTO v_limit FROM tblKlienci k WHERE k.IDOdbiorcy = v_dok.IDOdbiorcy;
    IF v_limit IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT o.DataOd, o.DataDo INTO v_od, v_do FROM tblOkresySpraw o WHERE o.Symbol = p_Okres;
    RETURN v_limit
         + coalesce((SELECT a.KwotaMax FROM tblAutoryzacjaKredytu a WHERE a.UID_DokTrans = v_dok.UID), 0)
         - coalesce((SELECT sum(l.WskaznikZmiany * Fn_Zest_WartoscLinii(l.IloscBrutto, l.CenaBrutto, l.UpustProcent,
                                                                        coalesce(nullif(h.Kurs, 0), 1)))
                       FROM tblDokTrans h
                       JOIN tslKodyDok c ON c.Nr_Mag = h.Nr_Mag AND c.KodDok = h.KodDok
                       JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
                      WHERE h.IDOdbiorcy = v_dok.IDOdbiorcy AND h.UID <> v_dok.UID AND c.FnDok = 2
                        AND Fn_KierunekDok(c.Rodzaj) = 'R'
                        AND (v_od IS NULL OR h.Data_wystawienia >= v_od)
                        AND (v_do IS NULL OR h.Data_wystawienia < v_do + interval '1 day')), 0);
END;
$$;
