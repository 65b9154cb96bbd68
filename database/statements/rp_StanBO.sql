-- "Bilans otwarcia systemu": the deliveries the opening-balance documents brought in, with what those documents
-- (and their corrections) booked on them, the stock price and the document's day.
CREATE OR REPLACE FUNCTION rp_StanBO(p_NrMag integer, p_WK integer)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, Jm varchar, BO numeric, CenaZakupu numeric,
               Wartosc numeric, Data_Wystawienia date)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT a.WK, k.Indeks, k.Nazwa, k.JM, a.il, CASE WHEN a.il <> 0 THEN round(a.w / a.il, 4) ELSE d.CenaZakupu END,
           round(a.w, 2), d.Data_wystawienia::date
      FROM (SELECT x.UID_Dostawy, x.WK, min(x.IndeksC) AS IndeksC, sum(x.Ilosc) AS il,
                   sum(x.Ilosc * x.CenaZakupu) AS w
              FROM tblDokTransSzczDostawy x
             WHERE x.NaBO AND NOT x.Rozchod
               AND (p_NrMag IS NULL OR p_NrMag < 0 OR x.Nr_Mag = p_NrMag)
               AND (x.Nr_Mag IS NULL OR x.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
               AND (p_WK IS NULL OR p_WK = 0 OR x.WK = p_WK)
             GROUP BY x.UID_Dostawy, x.WK
            HAVING sum(x.Ilosc) <> 0) a
      JOIN tblKartOp k ON k.WK = a.WK AND k.Indeks = a.IndeksC::citext
      JOIN tblKartStanB d ON d.UID_MainTab = a.UID_Dostawy
     ORDER BY a.WK, k.Indeks, d.Data_wystawienia, d.ID;
$$;
