-- Lines of the item on the warehouse's documents, dated from p_Od to p_Do (NULL: unbounded), newest first.
CREATE OR REPLACE FUNCTION wi_DokumentyIndeksu_Okres(p_NrMag integer, p_WK integer, p_Indeks text, p_Od date,
                                                     p_Do date)
RETURNS TABLE (R varchar, Symbol varchar, KodDok smallint, Nr_dokum integer, Data_wystawienia date, Ilosc numeric,
               CenaNetto numeric, CenaDostawy numeric, DataDostawy date, SymbolKontrahenta integer,
               NazwaKontrahenta varchar, DokTransUID citext, NrZlecenia varchar, Zamowienie varchar,
               NrPartii varchar, Regal varchar, DataWaznosci date, IloscKL numeric, Rodzaj smallint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN c.Rodzaj = 2 THEN 'R' ELSE 'P' END::varchar, c.Symbol, d.KodDok, d.Nr_dokum,
           d.Data_wystawienia::date, l.IloscBrutto * l.WskaznikZmiany, l.Cena, b.CenaZakupu, b.Data_wystawienia::date,
           d.IDOdbiorcy, Fn_NazwaFirmy(d.IDOdbiorcy), d.UID, coalesce(l.NrZlecenia, d.NrZlecenia), d.Zamowienie,
           coalesce(b.NrPartii, l.NrPartiiWpr), l.Regal, coalesce(b.DataWaznosci, l.TerminPrzydDoSpoz),
           l.IloscKlienta, c.Rodzaj
      FROM tblDokTransSzcz l
      JOIN tblDokTrans d ON d.UID = l.UID_MainTab
      JOIN tslKodyDok c ON c.Nr_Mag = d.Nr_Mag AND c.KodDok = d.KodDok
      LEFT JOIN tblKartStanB b ON b.UID_MainTab = l.WybranaDostawaUID
     WHERE d.Nr_Mag = p_NrMag AND l.WK = p_WK AND l.Indeks = p_Indeks::citext
       AND (p_Od IS NULL OR d.Data_wystawienia >= p_Od) AND (p_Do IS NULL OR d.Data_wystawienia < p_Do + 1)
     ORDER BY d.Data_wystawienia DESC, d.KodDok, d.Nr_dokum DESC;
$$;
