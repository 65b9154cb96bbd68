-- The open receivables of a client kept by this program: its invoices not paid in full (through its payer when the
-- client takes its limit from the payer), each with amount due, paid and remaining, and a closing "Razem" row.
CREATE OR REPLACE FUNCTION an_NaleznosciOdbiorcy(p_IDOdbiorcy integer)
RETURNS TABLE (Napis varchar, Typ varchar, DataWystawienia timestamp, TerminZaplaty timestamp, Brutto numeric,
               Zaplacono numeric, Pozostalo numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH id AS (
        SELECT CASE WHEN k.PobierzLimitZPlatnika <> 0 AND k.IDPlatnika IS NOT NULL THEN k.IDPlatnika
                    ELSE p_IDOdbiorcy END AS id
          FROM tblKlienci k WHERE k.IDOdbiorcy = p_IDOdbiorcy
        UNION ALL SELECT p_IDOdbiorcy WHERE NOT EXISTS (SELECT 1 FROM tblKlienci k WHERE k.IDOdbiorcy = p_IDOdbiorcy)
    ),
    f AS (
        SELECT d.UID, d.Typ, Fn_NrDokSprz(d.UID) AS nr, d.DataWystawienia, d.TerminZaplaty,
               Fn_DoZaplatyDokSprz(d.UID) AS brutto,
               coalesce((SELECT sum(w.Zaplacono) FROM tblWplatySzcz w WHERE w.UID_DokSprzedazy = d.UID), 0) AS zapl
          FROM tblDokSprzedazy d, id
         WHERE d.IDOdbiorcy IN (SELECT k.IDOdbiorcy FROM tblKlienci k WHERE k.IDOdbiorcy = id.id OR k.IDPlatnika = id.id
                                UNION SELECT id.id)
    ),
    o AS (SELECT * FROM f WHERE f.brutto - f.zapl <> 0)
    SELECT x.Napis, x.Typ, x.DataWystawienia, x.TerminZaplaty, x.Brutto, x.Zaplacono, x.Pozostalo
      FROM (SELECT 0 AS k, o.nr::varchar AS Napis, o.Typ::varchar AS Typ, o.DataWystawienia, o.TerminZaplaty,
                   o.brutto AS Brutto, o.zapl AS Zaplacono, o.brutto - o.zapl AS Pozostalo
              FROM o
            UNION ALL
            SELECT 1, 'Razem', NULL, NULL, NULL, coalesce(sum(o.brutto), 0), coalesce(sum(o.zapl), 0),
                   coalesce(sum(o.brutto - o.zapl), 0)
              FROM o) x
     ORDER BY x.k, x.TerminZaplaty, x.Napis;
$$;
