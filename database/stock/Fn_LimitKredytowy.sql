-- What a client's credit limit leaves for one document (home currency): the limit, plus the authorisation attached
-- to the document, less what the client's other sale issues dated in the accounting period are worth as their
-- documents state it: an invoiced issue by its sales document's own gross (sp_DokSprzedazySuma: a net invoice's VAT
-- reckoned once per rate, a correction's the difference), each document once however many issues it binds; an issue
-- not invoiced yet, or one sharing the document's own invoice, by its lines at their gross prices after the line's
-- discount (Fn_Zest_WartoscLinii). NULL when the client has no limit. The accounting unit is taken for the callers'
-- sake; one unit is kept here.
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
    SELECT h.UID, h.IDOdbiorcy, h.UID_DokSprzedazy INTO v_dok FROM tblDokTrans h WHERE h.UID = p_UID::citext;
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
         - coalesce((WITH d AS (
                         SELECT h.UID, coalesce(nullif(h.Kurs, 0), 1) AS kurs,
                                CASE WHEN h.UID_DokSprzedazy IS DISTINCT FROM v_dok.UID_DokSprzedazy
                                     THEN h.UID_DokSprzedazy END AS faktura
                           FROM tblDokTrans h
                           JOIN tslKodyDok c ON c.Nr_Mag = h.Nr_Mag AND c.KodDok = h.KodDok
                          WHERE h.IDOdbiorcy = v_dok.IDOdbiorcy AND h.UID <> v_dok.UID AND c.FnDok = 2
                            AND Fn_KierunekDok(c.Rodzaj) = 'R'
                            AND (v_od IS NULL OR h.Data_wystawienia >= v_od)
                            AND (v_do IS NULL OR h.Data_wystawienia < v_do + interval '1 day'))
                      SELECT sum(x.wartosc) FROM (
                          SELECT sum(l.WskaznikZmiany * Fn_Zest_WartoscLinii(l.IloscBrutto, l.CenaBrutto,
                                                                             l.UpustProcent, d.kurs)) AS wartosc
                            FROM d JOIN tblDokTransSzcz l ON l.UID_MainTab = d.UID
                           WHERE d.faktura IS NULL
                          UNION ALL
                          SELECT round(sum(v.WartoscBrutto) * f.kurs, 2)
                            FROM (SELECT d.faktura, max(d.kurs) AS kurs FROM d WHERE d.faktura IS NOT NULL
                                   GROUP BY d.faktura) f
                            CROSS JOIN LATERAL sp_DokSprzedazySuma(f.faktura::text) v
                           GROUP BY f.faktura, f.kurs) x), 0);
END;
$$;
