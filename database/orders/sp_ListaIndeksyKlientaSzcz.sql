-- The client's own codes of an item for a line of a customer order: the current codes the order's client keeps for
-- the item, with the line's quantity in the client's unit and the price of one client unit, by the same rule as the
-- codes of a stock document's line (sp_ListaIndeksyKlienta). The warehouse is the order line's; the codes do not
-- depend on it. A code kept without its units (a ratio of 0, or a negative one written before ratios were checked)
-- converts nothing.
CREATE OR REPLACE FUNCTION sp_ListaIndeksyKlientaSzcz(p_NrMag integer, p_IDOdbiorcy integer, p_WK integer,
                                                      p_Indeks text, p_Ilosc numeric, p_Cena numeric)
RETURNS TABLE (IndeksKlienta varchar, Przelicznik numeric, Mianownik numeric, Nazwa varchar, JM varchar,
               IloscKlienta numeric, CenaKlienta numeric, ObcyIndeksJM varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT o.ObcyIndeks::varchar, o.ObcyPrzelicznikJM, o.ObcyMianownikJM, o.ObcyIndeksNazwa, o.ObcyIndeksJM,
           CASE WHEN NOT (o.ObcyPrzelicznikJM > 0 AND o.ObcyMianownikJM > 0) THEN p_Ilosc
                ELSE round(p_Ilosc * o.ObcyMianownikJM / o.ObcyPrzelicznikJM, 3) END,
           CASE WHEN NOT (o.ObcyPrzelicznikJM > 0 AND o.ObcyMianownikJM > 0) THEN p_Cena
                ELSE round(p_Cena * o.ObcyPrzelicznikJM / o.ObcyMianownikJM, 2) END,
           o.ObcyIndeksJM
      FROM tslObceIndeksy o
     WHERE o.IDOdbiorcy = p_IDOdbiorcy AND o.WK = p_WK AND o.NaszIndeks = p_Indeks::citext AND o.Aktualny
     ORDER BY o.ObcyIndeks, o.ID;
$$;
