-- What the customer orders of a warehouse still want of each item (the open part of their lines, the same count as
-- Fn_StanZamowienia), apart for the orders waiting (status 1) and in progress (status 2). Warehouse NULL or 0 and
-- below: every warehouse; card file NULL or 0: every file. The code is the catalogue's own spelling.
CREATE OR REPLACE FUNCTION Fn_Zest_ZamowieniaOtwarte(p_NrMag integer, p_WK integer)
RETURNS TABLE (WK smallint, Indeks citext, IloscO numeric, IloscR numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT k.WK, k.Indeks,
           coalesce(sum(greatest(p.IloscZamawiana - coalesce(p.IloscZrealizowana, 0), 0)) FILTER (WHERE h.Status = 1), 0),
           coalesce(sum(greatest(p.IloscZamawiana - coalesce(p.IloscZrealizowana, 0), 0)) FILTER (WHERE h.Status = 2), 0)
      FROM tblZamowieniaSzcz p
      JOIN tblZamowienia h ON h.UID = p.MainUID
      JOIN tblKartOp k ON k.WK = p.WK AND k.Indeks = p.Indeks
     WHERE h.Status IN (1, 2)
       AND (p_NrMag IS NULL OR p_NrMag <= 0 OR p.NrMag = p_NrMag)
       AND (p.NrMag IS NULL OR p.NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
       AND (p_WK IS NULL OR p_WK = 0 OR p.WK = p_WK)
     GROUP BY k.WK, k.Indeks;
$$;
