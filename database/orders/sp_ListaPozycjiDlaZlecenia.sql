-- Open items of production orders for a stock document of one direction (p_Kierunek 1 receipt, otherwise issue):
-- those of the order p_NrZlecenia, or, when it is NULL, of every active order of the client p_IDOdbiorcy. Each with
-- what the order holds, what is left after the documents of that direction that carry the order's number (on the
-- line, or on the header of a line without one), the stock in the warehouse, and the order's price and currency.
-- A number, typed or on a document, is read as the order's number is read: letter case, blanks and tabs at either
-- end aside, a tab inside as a blank.
CREATE OR REPLACE FUNCTION sp_ListaPozycjiDlaZlecenia(p_NrMag integer, p_NrZlecenia text, p_IDOdbiorcy integer,
                                                      p_Kierunek integer)
RETURNS TABLE (WK smallint, Indeks text, Nazwa text, JM text, IlZlec numeric, Pozostalo numeric, Stan numeric,
               CenaReal numeric, Waluta text, VAT text, NrZlecenia text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH p AS (
        SELECT s.WK, s.Indeks, z.NrZlecenia, z.Waluta, sum(coalesce(s.Ilosc, 0)) AS IlZlec,
               max(coalesce(s.Cena, 0)) AS Cena
          FROM tslNryZlecen z JOIN tslNryZlecenSzcz s ON s.UID_MainTab = z.UID
         WHERE CASE WHEN p_NrZlecenia IS NULL THEN z.IDOdbiorcy = p_IDOdbiorcy AND NOT coalesce(z.Arch, false)
                    ELSE z.NrZlecenia = btrim(translate(p_NrZlecenia, E'\t', ' '))::citext END
         GROUP BY s.WK, s.Indeks, z.NrZlecenia, z.Waluta)
    SELECT p.WK, p.Indeks::text, k.Nazwa::text, k.JM::text, p.IlZlec,
           p.IlZlec - coalesce((SELECT sum(l.IloscBrutto)
                                  FROM tblDokTransSzcz l
                                  JOIN tblDokTrans h ON h.UID = l.UID_MainTab
                                  JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
                                 WHERE l.WK = p.WK AND l.Indeks = p.Indeks
                                   AND lower(btrim(translate(coalesce(nullif(l.NrZlecenia, ''), h.NrZlecenia),
                                                             E'\t', ' '))) = lower(p.NrZlecenia::text)
                                   AND Fn_KierunekDok(kd.Rodzaj) = CASE WHEN p_Kierunek = 1 THEN 'P' ELSE 'R' END),
                               0),
           coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b
                      WHERE b.Nr_Mag = p_NrMag AND b.WK = p.WK AND b.Indeks = p.Indeks), 0),
           p.Cena, p.Waluta::text, k.VAT::text, p.NrZlecenia::text
      FROM p JOIN tblKartOp k ON k.WK = p.WK AND k.Indeks = p.Indeks
     ORDER BY p.NrZlecenia, p.WK, p.Indeks;
$$;
