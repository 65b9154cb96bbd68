-- The price the chosen delivery of a line had on its receipt document, in the currency of the line's document
-- (CenaAktualna): the receipt line's own price when both documents share a currency; otherwise the receipt's price
-- in the home currency (its price times its rate) divided by the document's rate, to the grosz. Null when the
-- delivery is unknown, is not one of the item's, or a foreign document has no rate.
CREATE OR REPLACE FUNCTION sp_CenaDokumentu(p_UID_DokTrans text, p_WK integer, p_Indeks text,
                                            p_WybranaDostawaUID text)
RETURNS TABLE (CenaAktualna numeric(19, 4))
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_dom varchar := upper(Fn_WalutaKrajowa());
    v_waluta varchar;
    v_kurs numeric;
    v_cena numeric;
    v_walutaP varchar;
    v_kursP numeric;
    v_zakup numeric;
BEGIN
    SELECT upper(coalesce(nullif(h.Waluta, ''), v_dom)), h.Kurs INTO v_waluta, v_kurs
      FROM tblDokTrans h WHERE h.UID = p_UID_DokTrans::citext;
    v_waluta := coalesce(v_waluta, v_dom);
    SELECT l.Cena, upper(coalesce(nullif(h.Waluta, ''), v_dom)), h.Kurs, b.CenaZakupu
      INTO v_cena, v_walutaP, v_kursP, v_zakup
      FROM tblKartStanB b
      JOIN tblDokTransSzcz l ON l.UID = b.UID_MainTab
      JOIN tblDokTrans h ON h.UID = l.UID_MainTab
     WHERE b.UID_MainTab = p_WybranaDostawaUID::citext AND b.WK = p_WK AND b.Indeks = p_Indeks::citext;
    IF NOT FOUND THEN
        CenaAktualna := NULL;
    ELSIF v_walutaP = v_waluta THEN
        CenaAktualna := v_cena;
    ELSE
        -- The receipt's price in the home currency: a home-currency receipt's own price, else at its rate (the
        -- delivery's purchase price when the receipt has no rate).
        v_cena := CASE WHEN v_walutaP = v_dom THEN v_cena
                       WHEN coalesce(v_kursP, 0) > 0 THEN v_cena * v_kursP
                       ELSE v_zakup END;
        CenaAktualna := CASE WHEN v_waluta = v_dom THEN round(v_cena, 2)
                             WHEN coalesce(v_kurs, 0) > 0 THEN round(v_cena / v_kurs, 2) END;
    END IF;
    RETURN NEXT;
END;
$$;
