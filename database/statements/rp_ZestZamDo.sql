-- The customer orders to be realised in a period (by the realisation date), order by order, with what is left of
-- each line and its value; with p_Jak 1 the components of composite items follow their line (Fn_Zest_LinieZamowien).
CREATE OR REPLACE FUNCTION rp_ZestZamDo(p_DataOd date, p_DataDo date, p_NrMag integer, p_WKOd bigint[],
    p_WKDo bigint[], p_Indeksy text[], p_Grupy bigint, p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[],
    p_PlatDo bigint[], p_NIP text, p_Status text, p_Segment text, p_Akwizytorzy text[], p_Region text,
    p_SklOd bigint[], p_SklDo bigint[], p_Bez integer, p_Jak integer)
RETURNS TABLE (NrZam integer, DataZam date, Status varchar, Nazwa varchar, Symbol integer, DataD date,
               NrMag smallint, WK smallint, RW varchar, Indeks citext, NazwaInd varchar, Jm varchar, Il numeric,
               WartNetto numeric, WartBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT l.Nr, l.DataZam,
           (CASE l.Status WHEN 1 THEN 'oczekujące' ELSE 'w trakcie realizacji' END)::varchar,
           coalesce(k.Nazwa_Firmy, '')::varchar, l.IDOdbiorcy, l.DataD, l.NrMag, l.WK, l.RW, l.Indeks,
           coalesce(ko.Nazwa, '')::varchar, coalesce(ko.JM, '')::varchar, l.Il, l.WartNetto, l.WartBrutto
      FROM Fn_Zest_LinieZamowien(p_NrMag, p_WKOd, p_WKDo, p_Indeksy, p_Grupy, p_OdbOd, p_OdbDo, p_PlatOd, p_PlatDo,
                                 p_NIP, p_Status, p_Segment, p_Akwizytorzy, NULL, p_Region, p_SklOd, p_SklDo, p_Bez,
                                 p_Jak) l
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = l.IDOdbiorcy
      LEFT JOIN tblKartOp ko ON ko.WK = l.WK AND ko.Indeks = l.Indeks
     WHERE l.DataD BETWEEN p_DataOd AND p_DataDo
     ORDER BY l.Nr, l.MWK, l.MIndeks, l.Linia, l.Poziom, l.WK, l.Indeks;
$$;
