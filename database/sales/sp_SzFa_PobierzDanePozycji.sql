-- The data of an item for a quick-sale line of a stock document: whether it exists, its net price from the price
-- list for the document's client and day, the client's discount on it, VAT, name, unit with its precision, and the
-- stock: of the delivery the line names when it names one of the item, else of the item in the document's warehouse.
CREATE OR REPLACE FUNCTION sp_SzFa_PobierzDanePozycji(p_WK integer, p_Indeks text, p_UIDDok text, p_Dostawa text)
RETURNS TABLE (Istnieje boolean, CenaNetto numeric, Upust numeric, VAT varchar, Nazwa varchar, Jm varchar,
               Precyzja integer, Stan numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT true,
           coalesce(Fn_SzFa_CenaCennika(h.Nr_Mag, k.WK, k.Indeks, h.IDOdbiorcy, h.Data_wystawienia::date), 0),
           coalesce((SELECT u.UpustProcent FROM tblUpustyKlienta u
                      WHERE u.IDOdbiorcy = h.IDOdbiorcy AND u.WK = k.WK AND u.Indeks = k.Indeks
                      ORDER BY u.Aktualizacja DESC LIMIT 1), 0),
           k.VAT, k.Nazwa, k.JM, coalesce(j.Precyzja, 3)::integer,
           coalesce((SELECT b.BO + b.PR FROM tblKartStanB b
                      WHERE b.UID_MainTab = p_Dostawa::citext AND b.WK = k.WK AND b.Indeks = k.Indeks),
                    (SELECT sum(b.BO + b.PR) FROM tblKartStanB b
                      WHERE b.Nr_Mag = h.Nr_Mag AND b.WK = k.WK AND b.Indeks = k.Indeks), 0)
      FROM tblKartOp k
      LEFT JOIN tslJednostkaMiary j ON j.JM = k.JM
      LEFT JOIN tblDokTrans h ON h.UID = p_UIDDok::citext
     WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext
    UNION ALL
    SELECT false, NULL, NULL, NULL, NULL, NULL, NULL, NULL
     WHERE NOT EXISTS (SELECT 1 FROM tblKartOp k WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext);
$$;
