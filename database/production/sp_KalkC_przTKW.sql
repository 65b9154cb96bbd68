-- Writes the raw-material lines (type 1) of a cost calculation from its recipe: one line per component, the
-- quantity per unit of the calculation (Fn_PotrzebaReceptury for one unit or one kilogram of product, as the
-- calculation is kept, turned between the two by the calculation's weight per unit; refused naming the product when
-- the recipe and the calculation differ and that weight is missing), the latest purchase price of
-- the material in any warehouse, and the cost rounded to the grosz with ties to even. p_TylkoNowy 1 writes only into
-- a calculation that has no such lines yet. Refused for an approved calculation.
CREATE OR REPLACE FUNCTION sp_KalkC_przTKW(p_Nr integer, p_TylkoNowy integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_k tblKalkC;
BEGIN
    PERFORM sp_PrawoZapisu('tblKalkCszcz');
    v_k := Fn_KalkCDoZmiany(p_Nr);
    IF p_TylkoNowy = 1 AND EXISTS (SELECT 1 FROM tblKalkCszcz s WHERE s.Nr = p_Nr AND s.Typ = 1) THEN
        RETURN;
    END IF;
    DELETE FROM tblKalkCszcz s WHERE s.Nr = p_Nr AND s.Typ = 1;
    INSERT INTO tblKalkCszcz (Nr, Typ, Lp, WK, Indeks, Nazwa, Ilosc, Jm, Cena, Koszt)
    SELECT p_Nr, 1, x.lp, x.WK, x.Indeks, x.Nazwa, x.ilosc, x.JM, x.cena, Fn_ZaokrParzyste(x.ilosc * x.cena, 2)
      FROM (
        SELECT row_number() OVER (ORDER BY s.WK, s.Indeks, s.UID) AS lp, s.WK, s.Indeks, left(k.Nazwa, 100) AS Nazwa,
               k.JM,
               round(CASE WHEN coalesce(v_k.TypKalkulacji, 0) = 1
                          THEN Fn_PotrzebaReceptury(1 / nullif(v_k.Gramatura, 0), 1, r.TypJM, r.NaIlosc, s.Ilosc,
                                                    s.Wydajnosc, r.WK, r.Indeks)
                          ELSE Fn_PotrzebaReceptury(1, nullif(v_k.Gramatura, 0), r.TypJM, r.NaIlosc, s.Ilosc,
                                                    s.Wydajnosc, r.WK, r.Indeks) END, 4) AS ilosc,
               coalesce((SELECT b.CenaZakupu FROM tblKartStanB b WHERE b.WK = s.WK AND b.Indeks = s.Indeks
                          ORDER BY b.Data_wystawienia DESC, b.Aktualizacja DESC, b.ID DESC LIMIT 1), 0) AS cena
          FROM tblReceptury r
          JOIN tblRecepturySzcz s ON s.UID_MainTab = r.UID AND s.Typ = 0
          LEFT JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
         WHERE r.UID = v_k.UID_tblReceptury
      ) x;
END;
$$;
