-- "Kontrola stanu magazynowego": the items of a warehouse whose stock on the delivery cards (opening balance and
-- receipts less issues) differs from what the documents' allocation rows add up to.
CREATE OR REPLACE FUNCTION sp_StanyNiezgodne(p_NrMag integer)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, Jm varchar, IloscS numeric, IloscD numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT k.WK, k.Indeks, k.Nazwa, k.JM, coalesce(s.il, 0), coalesce(d.il, 0)
      FROM (SELECT b.WK, b.IndeksC, sum(b.BO + b.PR) AS il FROM tblKartStanB b WHERE b.Nr_Mag = p_NrMag
             GROUP BY b.WK, b.IndeksC) s
      FULL JOIN (SELECT a.WK, a.IndeksC, sum(a.Ilosc) AS il FROM tblDokTransSzczDostawy a WHERE a.Nr_Mag = p_NrMag
                  GROUP BY a.WK, a.IndeksC) d ON d.WK = s.WK AND d.IndeksC = s.IndeksC
      JOIN tblKartOp k ON k.WK = coalesce(s.WK, d.WK) AND k.Indeks = coalesce(s.IndeksC, d.IndeksC)::citext
     WHERE coalesce(s.il, 0) <> coalesce(d.il, 0)
     ORDER BY k.WK, k.Indeks;
$$;
