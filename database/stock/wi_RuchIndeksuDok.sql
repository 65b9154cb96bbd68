-- The documents of one month behind a row of wi_RuchIndeksu, read through the same index and split the same way,
-- by the document's direction.
CREATE OR REPLACE FUNCTION wi_RuchIndeksuDok(p_NrMag integer, p_WK integer, p_Indeks text, p_Mies integer,
                                             p_Rok integer)
RETURNS TABLE (UID citext, Symbol varchar, KodDok smallint, Data_wystawienia date, Przychod numeric,
               Rozchod numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT d.UID, (c.Symbol || ' ' || coalesce(d.Prefix, '') || d.Nr_dokum || coalesce(d.Suffix, ''))::varchar, d.KodDok,
           d.Data_wystawienia::date, sum(a.Ilosc) FILTER (WHERE NOT a.Rozchod),
           -sum(a.Ilosc) FILTER (WHERE a.Rozchod)
      FROM tblDokTransSzczDostawy a
      JOIN tblDokTransSzcz l ON l.UID = a.UID_Linii
      JOIN tblDokTrans d ON d.UID = l.UID_MainTab
      JOIN tslKodyDok c ON c.Nr_Mag = d.Nr_Mag AND c.KodDok = d.KodDok
     WHERE a.Nr_Mag = p_NrMag AND a.WK = p_WK AND a.IndeksC = Fn_KodKartoteki(p_WK, p_Indeks)
       AND a.Data >= make_date(p_Rok, p_Mies, 1) AND a.Data < (make_date(p_Rok, p_Mies, 1) + interval '1 month')
     GROUP BY d.UID, c.Symbol, d.Prefix, d.Nr_dokum, d.Suffix, d.KodDok, d.Data_wystawienia
     ORDER BY d.Data_wystawienia, d.KodDok, d.Nr_dokum;
$$;
