-- The discount of a client on an item, in percent: the discount on the item itself wins; without one, the discount
-- of the nearest assortment node above the item (its own node first, then each parent up to the root); 0 when
-- none applies.
CREATE OR REPLACE FUNCTION Fn_PobierzUpustKlienta(p_IDOdbiorcy integer, p_WK integer, p_Indeks varchar)
RETURNS numeric
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_upust numeric;
    v_wezel integer;
    v_sciezka varchar;
BEGIN
    SELECT u.UpustProcent INTO v_upust
    FROM tblUpustyKlienta u
    WHERE u.IDOdbiorcy = p_IDOdbiorcy AND u.Asortyment IS NULL AND u.WK = p_WK AND u.Indeks = p_Indeks::citext
    LIMIT 1;
    IF FOUND THEN
        RETURN COALESCE(v_upust, 0);
    END IF;
    SELECT k.Asortyment, a.AsortRecPath INTO v_wezel, v_sciezka
    FROM tblKartOp k LEFT JOIN tslAsortyment a ON a.Asortyment = k.Asortyment
    WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext;
    IF v_wezel IS NULL THEN
        RETURN 0;
    END IF;
    -- The node's path holds its parents' numbers in hexadecimal, root first; the deepest discounted node wins.
    SELECT u.UpustProcent INTO v_upust
    FROM tblUpustyKlienta u
    JOIN (SELECT v_wezel AS Wezel, 1000000 AS Glebokosc
          UNION ALL
          SELECT ('x' || lpad(p.czesc, 8, '0'))::bit(32)::integer, p.poz::integer
          FROM unnest(string_to_array(rtrim(COALESCE(v_sciezka, ''), E'\\'), E'\\')) WITH ORDINALITY AS p (czesc, poz)
          WHERE p.czesc <> '') w ON w.Wezel = u.Asortyment
    WHERE u.IDOdbiorcy = p_IDOdbiorcy
    ORDER BY w.Glebokosc DESC
    LIMIT 1;
    RETURN COALESCE(v_upust, 0);
END;
$$;
