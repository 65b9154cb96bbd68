-- The lines of a customer order for its printout, in their order numbers: the item with its name and unit, the
-- quantity ordered and already realised, the prices, the discount and the values of the line after the discount,
-- rounded to grosze.
CREATE OR REPLACE FUNCTION rp_Zamowienia_Szcz(p_UID varchar)
RETURNS TABLE (Lp integer, PozZam text, WK integer, Indeks text, IndeksKlienta text, Nazwa text, JM text,
               Ilosc numeric, IloscZrealizowana numeric, CenaNetto numeric, CenaBrutto numeric, UpustProcent numeric,
               WartoscNetto numeric, WartoscBrutto numeric, DataReal date)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT (row_number() OVER (ORDER BY lpad(coalesce(s.PozZam, ''), 5), s.UID))::integer, s.PozZam::text,
           s.WK::integer, s.Indeks::text, s.IndeksKlienta::text, t.Nazwa::text, t.JM::text, s.IloscZamawiana,
           coalesce(s.IloscZrealizowana, 0), s.CenaZbytuNetto, s.CenaZbytuBrutto, s.UpustProcent,
           round(s.IloscZamawiana * s.CenaZbytuNetto * (100 - coalesce(s.UpustProcent, 0)) / 100, 2),
           round(s.IloscZamawiana * s.CenaZbytuBrutto * (100 - coalesce(s.UpustProcent, 0)) / 100, 2),
           s.DataReal::date
    FROM tblZamowieniaSzcz s
    LEFT JOIN tblKartOp t ON t.WK = s.WK AND t.Indeks = s.Indeks
    WHERE s.MainUID = p_UID::citext
    ORDER BY lpad(coalesce(s.PozZam, ''), 5), s.UID;
$$;
