-- The net sales of a period by sales centre, line by line, with the net value of all centres (Wszystko): the
-- documents that name a centre, valued as the documents state them.
CREATE OR REPLACE FUNCTION Fn_Zest_SprzedazCentrow(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer,
    p_WK integer)
RETURNS TABLE (ID_CentraSprz integer, UID citext, NrFaktury varchar, DataWystawienia timestamp, IDOdbiorcy integer,
               Asortyment integer, Ilosc numeric, WartNetto numeric, Wszystko numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH p AS (
        SELECT d.ID_CentraSprz, p.UID, p.NrFaktury, p.DataWystawienia, p.IDOdbiorcy, p.Asortyment, p.Ilosc,
               p.WartNetto
          FROM Fn_Zest_PozycjeSprzedazy(0, p_DataOd, p_DataDo, 0, p_NrMag, p_WK, NULL, NULL, NULL, NULL, NULL, NULL,
                                        NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL) p
          JOIN tblDokSprzedazy d ON d.UID = p.UID
         WHERE d.ID_CentraSprz IS NOT NULL
    )
    SELECT p.*, sum(p.WartNetto) OVER () FROM p;
$$;
