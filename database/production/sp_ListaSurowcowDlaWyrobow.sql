-- The raw materials that the products received under a document code in a warehouse between two dates need: the
-- received quantity of each product (receipt lines of those documents) through the component lines of its main
-- recipe (Fn_PotrzebaReceptury: base quantity, yield, and for a recipe given per kilogram of product the received
-- quantity in kilograms, refused naming the product when its weight per unit is missing), summed per material.
-- Dates outside what a date field holds are refused.
DROP FUNCTION IF EXISTS sp_ListaSurowcowDlaWyrobow(integer, integer, text, text);
CREATE OR REPLACE FUNCTION sp_ListaSurowcowDlaWyrobow(p_NrMag integer, p_KodDok integer, p_Od date, p_Do date)
RETURNS TABLE (Nazwa varchar, Indeks varchar, Ilosc numeric(15, 3), WK smallint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_SprawdzDate(p_Od), Fn_SprawdzDate(p_Do);
    WITH wyroby AS (
        SELECT l.WK, l.Indeks, sum(l.WskaznikZmiany * l.IloscBrutto) AS ilosc
          FROM tblDokTrans h
          JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
         WHERE h.Nr_Mag = p_NrMag AND h.KodDok = p_KodDok
           AND h.Data_wystawienia >= p_Od
           AND h.Data_wystawienia < p_Do + 1
         GROUP BY l.WK, l.Indeks
    ),
    surowce AS (
        SELECT s.WK, s.Indeks,
               sum(Fn_PotrzebaReceptury(w.ilosc, Fn_WagaJednostki(w.WK, w.Indeks, w.ilosc), r.TypJM, r.NaIlosc,
                                        s.Ilosc, s.Wydajnosc, w.WK, w.Indeks)) AS ilosc
          FROM wyroby w
          JOIN tblReceptury r ON r.UID = Fn_RecepturaGlowna(w.WK, w.Indeks)
          JOIN tblRecepturySzcz s ON s.UID_MainTab = r.UID AND s.Typ = 0
         GROUP BY s.WK, s.Indeks
    )
    SELECT ko.Nazwa::varchar, s.Indeks::varchar, round(s.ilosc, 3), s.WK::smallint
      FROM surowce s
      LEFT JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
     WHERE s.ilosc <> 0
     ORDER BY s.WK, s.Indeks;
$$;
