-- Adds the settled quantity of one packaging item to a stock document at its current central price-list net price
-- (0 without one). Nothing is added for a quantity of 0; a negative quantity (packaging given back) is written as
-- it stands. Only packaging items are accepted.
CREATE OR REPLACE FUNCTION sp_DodajOpakowanieDoDokumentu(p_DUID text, p_WK integer, p_Indeks text, p_Ilosc numeric,
                                                         p_User text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DUID);
    v_cena numeric;
BEGIN
    IF NOT EXISTS (SELECT 1 FROM tslKartMag km WHERE km.WK = p_WK AND km.TypKartoteki IN (3, 4)) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV039', MESSAGE = format('Indeks %s nie jest opakowaniem.', p_Indeks);
    END IF;
    IF coalesce(p_Ilosc, 0) = 0 THEN
        RETURN 0;
    END IF;
    SELECT c.CenaZbytuNetto INTO v_cena FROM tblCennik c
     WHERE c.WK = p_WK AND c.Indeks = p_Indeks::citext AND c.Typ = 'Centralny' AND c.WazneOd <= v_dok.Data_wystawienia
     ORDER BY c.WazneOd DESC LIMIT 1;
    PERFORM sp_DokMag_DodajPozycje(p_DUID, p_WK, p_Indeks, p_Ilosc, coalesce(v_cena, 0));
    RETURN 1;
END;
$$;
