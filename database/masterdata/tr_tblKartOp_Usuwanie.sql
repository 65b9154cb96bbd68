-- An item that an order, a recipe, a recipe template, a set of components or a production order names stays: those
-- keep the item by its code alone, and the program acts on them later (an order is issued or received, a product made,
-- a set's components issued): a row left naming a code no item has could not be, nor shown with its name. The refusal
-- names the first that holds it, for every login alike. What only describes, prices or records the item (its prices,
-- discounts, substitutes, promotions, a client's usual items, limits, forecasts, cost calculations) does not hold it:
-- its number is never proposed again (tr_tblKartOp_NumerOpuszczony), so none of that passes to a new item.
CREATE OR REPLACE FUNCTION tr_tblKartOp_Usuwanie()
RETURNS trigger
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_powod text;
BEGIN
    SELECT format('jest w zamówieniu nr %s', z.Nr) INTO v_powod
      FROM tblZamowieniaSzcz s JOIN tblZamowienia z ON z.UID = s.MainUID
     WHERE s.WK = OLD.WK AND s.Indeks = OLD.Indeks
     ORDER BY z.Nr LIMIT 1;
    IF v_powod IS NULL THEN
        SELECT format('jest w zamówieniu własnym nr %s', z.Nr) INTO v_powod
          FROM tblZamowieniaWlasneSzcz s JOIN tblZamowieniaWlasne z ON z.UID = s.UIDMain
         WHERE s.WK = OLD.WK AND s.Indeks = OLD.Indeks
         ORDER BY z.Nr LIMIT 1;
    END IF;
    IF v_powod IS NULL THEN
        SELECT format('ma recepturę "%s"', r.Nazwa) INTO v_powod
          FROM tblReceptury r
         WHERE r.WK = OLD.WK AND r.Indeks = OLD.Indeks
         ORDER BY r.Nr, r.UID LIMIT 1;
    END IF;
    IF v_powod IS NULL THEN
        SELECT format('jest składnikiem receptury "%s" indeksu %s', r.Nazwa, r.Indeks) INTO v_powod
          FROM tblRecepturySzcz s JOIN tblReceptury r ON r.UID = s.UID_MainTab
         WHERE s.WK = OLD.WK AND s.Indeks = OLD.Indeks
         ORDER BY r.Indeks, r.Nr LIMIT 1;
    END IF;
    IF v_powod IS NULL THEN
        SELECT format('jest w szablonie receptury "%s"', t.Nazwa) INTO v_powod
          FROM tslSzablonReceptury_Szcz s JOIN tslSzablonReceptury t ON t.UID = s.UID_MainTab
         WHERE s.WK = OLD.WK AND s.Indeks = OLD.Indeks
         ORDER BY t.Nazwa LIMIT 1;
    END IF;
    IF v_powod IS NULL AND EXISTS (SELECT 1 FROM tslSkladoweIndeksu s WHERE s.WK = OLD.WK AND s.Indeks = OLD.Indeks) THEN
        v_powod := 'ma składowe';
    END IF;
    IF v_powod IS NULL THEN
        SELECT format('jest składową indeksu %s', z.Indeks) INTO v_powod
          FROM tslSkladoweIndeksuSzcz s JOIN tslSkladoweIndeksu z ON z.ID = s.ID
         WHERE s.WK = OLD.WK AND s.Indeks = OLD.Indeks
         ORDER BY z.Indeks LIMIT 1;
    END IF;
    IF v_powod IS NULL THEN
        SELECT format('jest w zleceniu produkcyjnym nr %s', z.NrZlecenia) INTO v_powod
          FROM (SELECT s.UID_MainTab FROM tslNryZlecenSzcz s WHERE s.WK = OLD.WK AND s.Indeks = OLD.Indeks
                UNION ALL
                SELECT d.UID_MainTab FROM tslNryZlecenDok d WHERE d.WK = OLD.WK AND d.Indeks = OLD.Indeks) s
          JOIN tslNryZlecen z ON z.UID = s.UID_MainTab
         ORDER BY z.NrZlecenia LIMIT 1;
    END IF;
    IF v_powod IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV428',
            MESSAGE = format('Indeksu %s (WK %s) nie można usunąć: %s.', OLD.Indeks, OLD.WK, v_powod);
    END IF;
    RETURN OLD;
END;
$$;

CREATE OR REPLACE TRIGGER tr_tblKartOp_Usuwanie
    BEFORE DELETE ON tblKartOp
    FOR EACH ROW EXECUTE FUNCTION tr_tblKartOp_Usuwanie();
