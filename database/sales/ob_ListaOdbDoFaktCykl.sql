-- The clients due a recurring invoice on the sale date p_Data: those with a fixed item whose cycle fell due within its
-- validity since the previous run (Fn_OstatniPrzebiegFaktCykl; that day alone when there was none) (TypInd 1), and, when p_Wydane is 1, those with items issued by that day and not yet put
-- on an issue document (TypInd 2); 3 when both. A client already given a recurring invoice for that date is left out;
-- p_Trasa keeps only the clients of one route. TypDok is the kind asked for.
CREATE OR REPLACE FUNCTION ob_ListaOdbDoFaktCykl(p_Data date, p_Typ text, p_Wydane integer, p_Trasa integer)
RETURNS TABLE (IDODbiorcy integer, TypDok varchar, TypInd integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH o AS (SELECT Fn_OstatniPrzebiegFaktCykl(p_Data) AS po),
    c AS (
        SELECT DISTINCT s.IDOdbiorcy AS id
          FROM tblKlienciStaleIndeksy s, o
         WHERE coalesce(s.Cykliczny, 0) > 0
           AND Fn_CyklWystapienia(s.Cykliczny, s.DataOd::date, o.po, least(p_Data, s.DataDo::date)) > 0
    ),
    w AS (
        SELECT DISTINCT i.IDODbiorcy AS id
          FROM tblKlienciIndeksyWydane i
         WHERE coalesce(p_Wydane, 0) = 1 AND i.UID_DokTransSzcz IS NULL
           AND coalesce(i.DataWydania::date, p_Data) <= p_Data
    )
    SELECT k.IDOdbiorcy, p_Typ::varchar,
           (CASE WHEN c.id IS NOT NULL THEN 1 ELSE 0 END) + (CASE WHEN w.id IS NOT NULL THEN 2 ELSE 0 END)
      FROM tblKlienci k
      LEFT JOIN c ON c.id = k.IDOdbiorcy
      LEFT JOIN w ON w.id = k.IDOdbiorcy
     WHERE (c.id IS NOT NULL OR w.id IS NOT NULL)
       AND (p_Trasa IS NULL OR k.Trasa = p_Trasa)
       AND NOT EXISTS (SELECT 1 FROM tblFakturyCykliczne f
                        WHERE f.IDOdbiorcy = k.IDOdbiorcy AND f.DataSprzedazy = p_Data)
     ORDER BY k.IDOdbiorcy;
$$;
