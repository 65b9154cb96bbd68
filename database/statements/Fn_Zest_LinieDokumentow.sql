-- The stock document lines of a period as the statements by document code sum them: the code with its name,
-- direction and function, the document's department, order and sales document, the item's account, assortment and
-- groups, the quantity and the value at stock prices that the engine's allocation rows give the line (signed as
-- they move the stock) and the line's value as its document states it (quantity × the price after the line's
-- discount, to the grosz; signed by the line), in the home currency (times the document's rate, to the grosz), so
-- that documents of several currencies add up. Warehouse NULL or below 0:
-- every warehouse; card file NULL or 0: every file.
CREATE OR REPLACE FUNCTION Fn_Zest_LinieDokumentow(p_DataOd date, p_DataDo date, p_NrMag integer, p_WK integer)
RETURNS TABLE (KodDok smallint, NazwaK varchar, Rodzaj smallint, FnDok smallint, IDOdbWew integer,
               Zamowienie varchar, UID_DokSprzedazy citext, WK smallint, Konto_Mat varchar, Asortyment integer,
               Grupy bigint, Ilosc numeric, WartoscZak numeric, WartoscDok numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT h.KodDok, kd.Nazwa, kd.Rodzaj, kd.FnDok, h.IDOdbWew, h.Zamowienie, h.UID_DokSprzedazy, l.WK, k.Konto_Mat,
           k.Asortyment, k.Grupy, coalesce(a.il, 0), coalesce(a.w, 0),
           l.WskaznikZmiany * Fn_Zest_WartoscLinii(l.IloscBrutto, l.Cena, l.UpustProcent,
                                                   Fn_Zest_KursDokumentu(h.Waluta, h.Kurs, (SELECT Fn_WalutaKrajowa())))
      FROM tblDokTrans h
      JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
      JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
      JOIN tblKartOp k ON k.WK = l.WK AND k.Indeks = l.Indeks
      LEFT JOIN LATERAL (SELECT sum(x.Ilosc) AS il, sum(x.Ilosc * x.CenaZakupu) AS w FROM tblDokTransSzczDostawy x
                          WHERE x.LiniaC = l.UID::text) a ON true
     WHERE h.Data_wystawienia::date BETWEEN p_DataOd AND p_DataDo
       AND (p_NrMag IS NULL OR p_NrMag < 0 OR h.Nr_Mag = p_NrMag)
       AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
       AND (p_WK IS NULL OR p_WK = 0 OR l.WK = p_WK);
$$;
