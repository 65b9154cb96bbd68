-- Purchase-price information of an item for the price list: row 1 the latest delivery, row 2 the average price of
-- the deliveries holding stock (the purchase price the margin is computed on), row 3 the book price of a
-- warehouse valued at fixed prices. Each with the margin or mark-up (as the warehouse computes it) that the net
-- selling price p_Cena makes over it. p_Wszystkie 1 looks at every warehouse, 0 at p_NrMag only. Prices are in the
-- home currency; p_Waluta is the price row's currency (a foreign one shows no margin).
CREATE OR REPLACE FUNCTION SP_PobierzCeny(p_Wszystkie integer, p_NrMag integer, p_WK integer, p_Indeks text,
                                          p_Cena numeric, p_WalDom text, p_Waluta text)
RETURNS TABLE (ID integer, Opis varchar, Cena numeric, Marza numeric, Data timestamp, IDDostawcy integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH dost AS (
        SELECT b.*, (SELECT h.IDOdbiorcy FROM tblDokTransSzcz l JOIN tblDokTrans h ON h.UID = l.UID_MainTab
                      WHERE l.UID = b.UID_MainTab) AS Dostawca
          FROM tblKartStanB b
         WHERE b.WK = p_WK AND b.Indeks = p_Indeks::citext AND (p_Wszystkie = 1 OR b.Nr_Mag = p_NrMag)),
    ceny AS (
        SELECT 1 AS ID, 'Ostatnia cena zakupu'::varchar AS Opis,
               (SELECT CenaZakupu FROM dost ORDER BY Data_wystawienia DESC, Aktualizacja DESC, ID DESC LIMIT 1) AS Cena,
               (SELECT Data_wystawienia FROM dost ORDER BY Data_wystawienia DESC, Aktualizacja DESC, ID DESC LIMIT 1)
                   AS Data,
               (SELECT Dostawca FROM dost ORDER BY Data_wystawienia DESC, Aktualizacja DESC, ID DESC LIMIT 1)
                   AS IDDostawcy
        UNION ALL
        SELECT 2, 'Średnia cena zakupu (stan)',
               (SELECT round(sum((BO + PR) * CenaZakupu) / nullif(sum(BO + PR), 0), 4) FROM dost WHERE BO + PR > 0),
               NULL, NULL
        UNION ALL
        SELECT 3, 'Cena ewidencyjna',
               CASE WHEN (SELECT MetodaRozchodu FROM tslMagazyn WHERE Nr_Mag = p_NrMag) = 4
                    THEN Fn_CenaEwidencyjna(p_NrMag, p_WK, p_Indeks::citext, localtimestamp) END,
               NULL, NULL)
    SELECT c.ID, c.Opis, c.Cena,
           CASE WHEN c.Cena IS NOT NULL AND coalesce(nullif(p_Waluta, ''), p_WalDom) = p_WalDom
                THEN Fn_MarzaDlaCen(Fn_LiczycWStu(p_NrMag), c.Cena, coalesce(p_Cena, 0)) END,
           c.Data, c.IDDostawcy
      FROM ceny c
     ORDER BY c.ID;
$$;
