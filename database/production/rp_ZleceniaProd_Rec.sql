-- The recipes of a production order's items for its text printout: per item its recipe's lines of every type with
-- the quantity the item's quantity needs (Fn_PotrzebaReceptury, as every reader of a recipe reckons it).
CREATE OR REPLACE FUNCTION rp_ZleceniaProd_Rec(p_UID text)
RETURNS TABLE (WKWyrobu smallint, IndeksWyrobu citext, NrReceptury smallint, NazwaReceptury varchar, Typ smallint,
               WK smallint, Indeks citext, Nazwa varchar, JM varchar, IloscReceptury numeric, Ilosc numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT i.WK, i.Indeks, r.Nr, r.Nazwa::varchar, s.Typ, s.WK, s.Indeks, k.Nazwa::varchar, k.JM::varchar, s.Ilosc,
           round(Fn_PotrzebaReceptury(coalesce(i.Ilosc, 0), Fn_WagaJednostki(i.WK, i.Indeks, coalesce(i.Ilosc, 0)),
                                      r.TypJM, r.NaIlosc, s.Ilosc, s.Wydajnosc, i.WK, i.Indeks), 3)
      FROM tslNryZlecenSzcz i
      JOIN tblReceptury r ON r.UID = i.UID_Receptura
      JOIN tblRecepturySzcz s ON s.UID_MainTab = r.UID
      LEFT JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
     WHERE i.UID_MainTab = p_UID::citext
     ORDER BY i.Aktualizacja, i.UID, s.Typ, s.WK, s.Indeks;
$$;
