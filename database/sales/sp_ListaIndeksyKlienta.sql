-- The client's own codes of an item for a line of a stock document: the current codes the document's client keeps
-- for the item, with the units of its code per our units (Przelicznik over Mianownik). The line's quantity and
-- price are taken so the list may later depend on them; the codes do not yet.
CREATE OR REPLACE FUNCTION sp_ListaIndeksyKlienta(p_UIDDok text, p_WK integer, p_Indeks text, p_Ilosc numeric,
                                                  p_Cena numeric)
RETURNS TABLE (IndeksKlienta varchar, Przelicznik numeric, Mianownik numeric, Nazwa varchar, JM varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT o.ObcyIndeks::varchar, o.ObcyPrzelicznikJM, o.ObcyMianownikJM, o.ObcyIndeksNazwa, o.ObcyIndeksJM
      FROM tblDokTrans h
      JOIN tslObceIndeksy o ON o.IDOdbiorcy = h.IDOdbiorcy AND o.WK = p_WK AND o.NaszIndeks = p_Indeks::citext
                           AND o.Aktualny
     WHERE h.UID = p_UIDDok::citext
     ORDER BY o.ObcyIndeks, o.ID;
$$;
