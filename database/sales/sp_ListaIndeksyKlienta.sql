-- The client's own codes of an item for a line of a stock document: the current codes the document's client keeps
-- for the item, with the units of its code per our units (Przelicznik over Mianownik). Each row also gives the
-- line's quantity in the client's unit and the price of one client unit (rounded to the grosz, half away from
-- zero); a code kept without its units (a multiplier or divisor of 0) converts nothing. The codes are those of an
-- order line of the same client (sp_ListaIndeksyKlientaSzcz).
DROP FUNCTION IF EXISTS sp_ListaIndeksyKlienta(text, integer, text, numeric, numeric);
CREATE FUNCTION sp_ListaIndeksyKlienta(p_UIDDok text, p_WK integer, p_Indeks text, p_Ilosc numeric, p_Cena numeric)
RETURNS TABLE (IndeksKlienta varchar, Przelicznik numeric, Mianownik numeric, Nazwa varchar, JM varchar,
               IloscKlienta numeric, CenaKlienta numeric, ObcyIndeksJM varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT x.*
      FROM tblDokTrans h
     CROSS JOIN LATERAL sp_ListaIndeksyKlientaSzcz(h.Nr_Mag, h.IDOdbiorcy, p_WK, p_Indeks, p_Ilosc, p_Cena) x
     WHERE h.UID = p_UIDDok::citext;
$$;
