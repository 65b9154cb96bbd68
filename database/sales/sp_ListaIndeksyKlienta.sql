-- The client's own codes of an item for a line of a stock document: the current codes the document's client keeps
-- for the item, with the units of its code per our units (Przelicznik over Mianownik). Each row also gives the
-- line's quantity in the client's unit and the price of one client unit (rounded to the grosz, half away from
-- zero); a code kept without its units (a multiplier or divisor of 0) converts nothing.
DROP FUNCTION IF EXISTS sp_ListaIndeksyKlienta(text, integer, text, numeric, numeric);
CREATE FUNCTION sp_ListaIndeksyKlienta(p_UIDDok text, p_WK integer, p_Indeks text, p_Ilosc numeric, p_Cena numeric)
RETURNS TABLE (IndeksKlienta varchar, Przelicznik numeric, Mianownik numeric, Nazwa varchar, JM varchar,
               IloscKlienta numeric, CenaKlienta numeric, ObcyIndeksJM varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT o.ObcyIndeks::varchar, o.ObcyPrzelicznikJM, o.ObcyMianownikJM, o.ObcyIndeksNazwa, o.ObcyIndeksJM,
           CASE WHEN o.ObcyPrzelicznikJM = 0 OR o.ObcyMianownikJM = 0 THEN p_Ilosc
                ELSE round(p_Ilosc * o.ObcyMianownikJM / o.ObcyPrzelicznikJM, 3) END,
           CASE WHEN o.ObcyPrzelicznikJM = 0 OR o.ObcyMianownikJM = 0 THEN p_Cena
                ELSE round(p_Cena * o.ObcyPrzelicznikJM / o.ObcyMianownikJM, 2) END,
           o.ObcyIndeksJM
      FROM tblDokTrans h
      JOIN tslObceIndeksy o ON o.IDOdbiorcy = h.IDOdbiorcy AND o.WK = p_WK AND o.NaszIndeks = p_Indeks::citext
                           AND o.Aktualny
     WHERE h.UID = p_UIDDok::citext
     ORDER BY o.ObcyIndeks, o.ID;
$$;
