CREATE OR REPLACE FUNCTION wi_DokumentyIndeksu(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (R varchar, Symbol varchar, KodDok smallint, Nr_dokum integer, Data_wystawienia date, Ilosc numeric,
               CenaNetto numeric, CenaDostawy numeric, DataDostawy date, SymbolKontrahenta integer,
               NazwaKontrahenta varchar, DokTransUID citext, NrZlecenia varchar, Zamowienie varchar,
               NrPartii varchar, Regal varchar, DataWaznosci date, IloscKL numeric, Rodzaj smallint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM wi_DokumentyIndeksu_Okres(p_NrMag, p_WK, p_Indeks, NULL, NULL);
$$;
