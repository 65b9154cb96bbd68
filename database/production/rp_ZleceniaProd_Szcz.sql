-- The items of a production order for its printouts: quantity, unit, price, expected date and weight (quantity
-- times the item's kilograms per unit).
CREATE OR REPLACE FUNCTION rp_ZleceniaProd_Szcz(p_UID text)
RETURNS TABLE (WK smallint, Indeks citext, IndeksKlienta varchar, Nazwa varchar, Opis varchar, Ilosc numeric,
               JM varchar, Cena numeric, OczDataReal timestamp, Waga numeric, Receptura varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT s.WK, s.Indeks, s.IndeksKlienta, k.Nazwa::varchar, s.Opis, s.Ilosc, k.JM::varchar, s.Cena, s.OczDataReal,
           round(coalesce(s.Ilosc, 0) * coalesce(k.JM_sp_przelicznik, 0) / coalesce(nullif(k.JM_ilosc, 0), 1), 3),
           r.Nazwa::varchar
      FROM tslNryZlecenSzcz s
      LEFT JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
      LEFT JOIN tblReceptury r ON r.UID = s.UID_Receptura
     WHERE s.UID_MainTab = p_UID::citext
     ORDER BY s.Aktualizacja, s.UID;
$$;
