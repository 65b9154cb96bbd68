-- An item of a card file as the line editor needs it: name, unit with its precision, VAT, whether the card keeps
-- stock, and its stock in the warehouse. No row when the item does not exist (the code compares without case).
CREATE OR REPLACE FUNCTION sp_SprawdzIndeks(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, JM varchar, Precyzja smallint, VAT varchar,
               KartaMaStany boolean, PrzeliczajNaKg boolean, Stan numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT k.WK, k.Indeks, k.Nazwa, k.JM, j.Precyzja, k.VAT, coalesce(m.TypKartoteki, 1) <> 2,
           coalesce(k.PrzeliczajNaKg, false),
           coalesce((SELECT sum(s.BO + s.PR) FROM tblKartStanB s
                      WHERE s.Nr_Mag = p_NrMag AND s.WK = k.WK AND s.Indeks = k.Indeks), 0)
      FROM tblKartOp k
      LEFT JOIN tslJednostkaMiary j ON j.JM = k.JM
      LEFT JOIN tslKartMag m ON m.WK = k.WK
     WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext;
$$;
