-- The lines of an own order for its printout: the item with its name and unit, the quantity ordered and received,
-- the purchase price and the line's value rounded to grosze, the delivery date and what the purchase is for.
CREATE OR REPLACE FUNCTION rp_ZamWlasne_Szcz(p_UID varchar)
RETURNS TABLE (Lp integer, WK integer, Indeks text, Nazwa text, JM text, IlZam numeric, IlZreal numeric,
               CenaReal numeric, Wartosc numeric, VAT text, DataDost date, NrZam integer, NrZlec text, Opis text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT (row_number() OVER (ORDER BY s.Aktualizacja, s.UID))::integer, s.WK::integer, s.Indeks::text,
           t.Nazwa::text, t.JM::text, s.IlZam, coalesce(s.IlZreal, 0), coalesce(s.CenaReal, 0),
           round(s.IlZam * coalesce(s.CenaReal, 0), 2), s.VAT::text, s.DataDost::date, s.NrZam, s.NrZlec::text,
           s.Opis::text
    FROM tblZamowieniaWlasneSzcz s
    LEFT JOIN tblKartOp t ON t.WK = s.WK AND t.Indeks = s.Indeks
    WHERE s.UIDMain = p_UID::citext
    ORDER BY s.Aktualizacja, s.UID;
$$;
