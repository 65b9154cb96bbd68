-- The raw materials the recipes of a production order's items need (Fn_MaterialyZlecenia), for one product (p_WK,
-- p_Indeks) or, with both Null, for the whole order. Rozchod proposes what to issue: for the whole order what is
-- still missing after the issues already booked against the order number, never more than the order's warehouse
-- holds; for one product its whole need within the stock, so that a product's materials may be issued again on
-- purpose. Every row carries the order's client, number and the internal recipient of the first recipe.
CREATE OR REPLACE FUNCTION sp_ListaPozycjiDlaReceptury(p_ZlecUID text, p_WK integer, p_Indeks text)
RETURNS TABLE (Nazwa varchar, Indeks varchar, Ilosc numeric(15, 3), Rozchod numeric(15, 3), WK smallint,
               IDODbiorcy integer, NrZlecenia varchar, IDODbWew integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT ko.Nazwa::varchar, p.Indeks::varchar, round(p.Potrzeba, 3),
           round(greatest(least(p.Potrzeba - CASE WHEN p_WK IS NULL THEN p.Wydano ELSE 0 END,
                                coalesce(Fn_IndeksIlosc(z.NrMag, p.WK, p.Indeks), 0)),
                          0), 3),
           p.WK, z.IDOdbiorcy, z.NrZlecenia::varchar, p.OdbWew
      FROM Fn_MaterialyZlecenia(p_ZlecUID, p_WK, p_Indeks) p
      CROSS JOIN (SELECT n.NrZlecenia, n.IDOdbiorcy, n.NrMag FROM tslNryZlecen n WHERE n.UID = p_ZlecUID::citext) z
      LEFT JOIN tblKartOp ko ON ko.WK = p.WK AND ko.Indeks = p.Indeks
     ORDER BY p.WK, p.Indeks;
$$;
