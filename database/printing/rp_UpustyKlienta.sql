-- The client discounts for their printout, restricted by the client, the card file, the item and the assortment
-- node the user chose (an empty text: no restriction). One row per discount, by client, assortment discounts
-- first: what the discount is on (the node's path and name, the item's index and name, or the card file's name),
-- its percent, node and card file. A restriction that is not a number finds nothing.
CREATE OR REPLACE FUNCTION rp_UpustyKlienta(p_IDOdbiorcy text, p_WK text, p_Indeks text, p_As text)
RETURNS TABLE (IDOdbiorcy integer, NazwaOdb text, Napis text, UpustProcent numeric, Asortyment integer, WK smallint,
               Indeks text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    WITH w AS (
        SELECT nullif(trim(coalesce(p_IDOdbiorcy, '')), '') AS klient, nullif(trim(coalesce(p_WK, '')), '') AS wk,
               nullif(trim(coalesce(p_Indeks, '')), '') AS indeks, nullif(trim(coalesce(p_As, '')), '') AS asort
    ), n AS (
        SELECT w.*,
               CASE WHEN w.klient ~ '^[0-9]{1,9}$' THEN w.klient::integer END AS klientNr,
               CASE WHEN w.wk ~ '^[0-9]{1,4}$' THEN w.wk::integer END AS wkNr,
               CASE WHEN w.asort ~ '^[0-9]{1,9}$' THEN w.asort::integer END AS asortNr
        FROM w
    )
    SELECT u.IDOdbiorcy, k.Nazwa_Firmy::text,
           CASE WHEN u.Asortyment IS NOT NULL THEN (a.AsortNamePath || a.Nazwa)::text
                WHEN u.Indeks IS NOT NULL THEN (u.Indeks || ' - ' || coalesce(ko.Nazwa, ''))::text
                ELSE km.Nazwa::text END,
           u.UpustProcent, u.Asortyment, u.WK, u.Indeks::text
    FROM tblUpustyKlienta u
    CROSS JOIN n
    LEFT JOIN tblKlienci k ON k.IDOdbiorcy = u.IDOdbiorcy
    LEFT JOIN tslAsortyment a ON a.Asortyment = u.Asortyment
    LEFT JOIN tblKartOp ko ON ko.WK = u.WK AND ko.Indeks = u.Indeks
    LEFT JOIN tslAsortyment ka ON ka.Asortyment = ko.Asortyment
    LEFT JOIN tslKartMag km ON km.WK = u.WK
    WHERE (n.klient IS NULL OR u.IDOdbiorcy = n.klientNr)
      AND (n.wk IS NULL OR u.WK = n.wkNr)
      AND (n.indeks IS NULL OR u.Indeks = n.indeks::citext)
      -- A node takes the discounts on itself and on the nodes and items below it.
      AND (n.asort IS NULL
           OR coalesce(a.Asortyment, ka.Asortyment) = n.asortNr
           OR position(upper(lpad(to_hex(n.asortNr), 8, '0')) || E'\\' IN
                       coalesce(a.AsortRecPath, ka.AsortRecPath, '')) > 0)
    ORDER BY u.IDOdbiorcy, (u.Asortyment IS NULL), 3, u.WK, u.Indeks;
$$;
