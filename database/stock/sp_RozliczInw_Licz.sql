-- Computes the settlement of a stocktaking into tblInwRozliczenie (replacing an earlier trial): per item (per item
-- and batch when p_WgPartii) the quantity found on the sheets against the book stock of the warehouse now. Items
-- with stock that no sheet lists count as found 0, within the stocktaking's card file and assortment limits; with
-- TylkoWprowadzone only the items on the sheets are settled. The book price is the price typed on the sheet, else
-- the price of the batch's latest delivery (batch variant), else the item's book price on the stocktaking's day.
-- Service card files hold no stock and are left out. Returns the number of rows.
CREATE OR REPLACE FUNCTION sp_RozliczInw_Licz(p_ID integer, p_WgPartii boolean)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    h tblInwWykaz;
    v_n integer;
BEGIN
    PERFORM sp_PrawoZapisu('tblInwRozliczenie');
    h := sp_Inw_Naglowek(p_ID, 'rozliczenie');
    DELETE FROM tblInwRozliczenie WHERE ID = h.ID;
    INSERT INTO tblInwRozliczenie (ID, Lp, WK, Indeks, NrPartii, Il_f, Il_k, Cena_ewid, DataWaznosci, NrZezwSanepidu,
                                   IDKrajuPochTowaru)
    WITH spis AS (
        SELECT s.WK, s.Indeks, CASE WHEN p_WgPartii THEN coalesce(trim(s.NrPartii), '') ELSE '' END AS NrPartii,
               sum(s.Ilosc_fakt) AS Il_f,
               (array_agg(s.Cena ORDER BY s.NrArkusza, s.Lp) FILTER (WHERE s.Cena IS NOT NULL))[1] AS Cena,
               max(s.DataWaznosci) AS DataWaznosci, max(s.NrZezwSanepidu) AS NrZezwSanepidu,
               max(s.IDKrajuPochTowaru) AS IDKrajuPochTowaru
          FROM tblInwSpis s JOIN tslKartMag m ON m.WK = s.WK AND m.TypKartoteki <> 2
         WHERE s.ID = h.ID
         GROUP BY 1, 2, 3),
    stan AS (
        SELECT b.WK, b.Indeks, CASE WHEN p_WgPartii THEN coalesce(trim(b.NrPartii), '') ELSE '' END AS NrPartii,
               sum(b.BO + b.PR) AS Il_k,
               (array_agg(b.CenaZakupu ORDER BY b.Data_wystawienia DESC, b.ID DESC))[1] AS CenaDostawy
          FROM tblKartStanB b
          JOIN tblKartOp k ON k.WK = b.WK AND k.Indeks = b.Indeks
          JOIN tslKartMag m ON m.WK = b.WK AND m.TypKartoteki <> 2
         WHERE b.Nr_Mag = h.NrMag AND b.BO + b.PR <> 0
           AND (h.WK IS NULL OR b.WK = h.WK) AND Fn_WAsortymencie(k.Asortyment, h.Asortyment)
           AND (NOT h.TylkoWprowadzone
                OR EXISTS (SELECT 1 FROM tblInwSpis x WHERE x.ID = h.ID AND x.WK = b.WK AND x.Indeks = b.Indeks))
         GROUP BY 1, 2, 3),
    razem AS (
        SELECT coalesce(sp.WK, st.WK) AS WK, coalesce(sp.Indeks, st.Indeks) AS Indeks,
               coalesce(sp.NrPartii, st.NrPartii) AS NrPartii, coalesce(sp.Il_f, 0) AS Il_f,
               coalesce(st.Il_k, 0) AS Il_k, sp.Cena, st.CenaDostawy, sp.DataWaznosci, sp.NrZezwSanepidu,
               sp.IDKrajuPochTowaru
          FROM spis sp FULL JOIN stan st ON st.WK = sp.WK AND st.Indeks = sp.Indeks AND st.NrPartii = sp.NrPartii)
    SELECT h.ID, row_number() OVER (ORDER BY k.Nazwa, r.Indeks, r.WK, r.NrPartii), r.WK, k.Indeks, r.NrPartii, r.Il_f,
           r.Il_k,
           coalesce(r.Cena, CASE WHEN p_WgPartii THEN r.CenaDostawy END,
                    Fn_CenaEwidencyjna(h.NrMag, r.WK, r.Indeks, h.DataInw + time '23:59:59'), 0),
           r.DataWaznosci, r.NrZezwSanepidu, r.IDKrajuPochTowaru
      FROM razem r JOIN tblKartOp k ON k.WK = r.WK AND k.Indeks = r.Indeks;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
