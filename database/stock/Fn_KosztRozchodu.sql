-- The unit cost an issue of an item in a warehouse is expected to carry: the purchase price of the named delivery
-- when the line names one (p_KonkretnaDostawa 1, or p_UID being a delivery of the item), else the average purchase
-- price of the deliveries that still hold stock, else the item's book price; 0 when nothing is known.
CREATE OR REPLACE FUNCTION Fn_KosztRozchodu(p_NrMag integer, p_WK integer, p_Indeks text, p_UID text,
                                            p_KonkretnaDostawa integer)
RETURNS numeric(19, 4)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(
        (SELECT b.CenaZakupu FROM tblKartStanB b
          WHERE b.UID_MainTab = p_UID::citext AND b.Nr_Mag = p_NrMag AND b.WK = p_WK
            AND b.Indeks = p_Indeks::citext),
        (SELECT round(sum(b.CenaZakupu * (b.BO + b.PR)) / nullif(sum(b.BO + b.PR), 0), 4) FROM tblKartStanB b
          WHERE b.Nr_Mag = p_NrMag AND b.WK = p_WK AND b.Indeks = p_Indeks::citext AND b.BO + b.PR > 0),
        Fn_CenaEwidencyjna(p_NrMag, p_WK, p_Indeks::citext, localtimestamp(0)::timestamp),
        0);
$$;
