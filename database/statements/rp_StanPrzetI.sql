-- "Towary przeterminowane": the deliveries in stock at the end of a day whose expiry date has passed, with the days
-- past it.
CREATE OR REPLACE FUNCTION rp_StanPrzetI(p_WData date, p_NrMag integer, p_WK integer, p_As integer, p_Co integer,
                                         p_Grupy bigint)
RETURNS TABLE (NazwaAS varchar, Indeks citext, WK smallint, Nazwa varchar, Jm varchar, CenaZak numeric,
               NrPartii varchar, IDKrajuPochTowaru varchar, IloscKoniec numeric, WartZakK numeric,
               TerminPrzydDoSpoz date, Przet integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    SELECT CASE WHEN p_Co IN (1, 3) THEN ''::varchar ELSE s.NazwaAS END, s.Indeks, s.WK, s.Nazwa, s.Jm, s.CenaZak,
           s.NrPartii, s.IDKrajuPochTowaru, s.Ilosc, s.Wartosc, s.TerminWaznosci, p_WData - s.TerminWaznosci
      FROM Fn_Zest_StanDostaw(p_WData, p_NrMag, p_WK, p_As, p_Grupy) s
     WHERE s.TerminWaznosci < p_WData
     ORDER BY 1, CASE WHEN p_Co IN (2, 3) THEN s.Nazwa ELSE '' END, s.Indeks, s.WK, s.TerminWaznosci,
              s.UID_Dostawy;
$$;
