-- The standing items of a stock document's client that the document may take: those valid on the document's date
-- that keep no meter state and are not on the document yet.
CREATE OR REPLACE FUNCTION sp_ListaPozycjiStaleIndeksy(p_DokUID text)
RETURNS TABLE (Nazwa varchar, Indeks citext, Cena numeric, Ilosc numeric, UID citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT ko.Nazwa::varchar, si.Indeks, coalesce(si.Cena, 0), coalesce(si.Ilosc, 0), si.UID
      FROM tblDokTrans h
      JOIN tblKlienciStaleIndeksy si ON si.IDOdbiorcy = h.IDOdbiorcy
      JOIN tblKartOp ko ON ko.WK = si.WK AND ko.Indeks = si.Indeks
     WHERE h.UID = p_DokUID::citext AND NOT si.ProwadziStan
       AND (si.DataOd IS NULL OR si.DataOd::date <= h.Data_wystawienia::date)
       AND (si.DataDo IS NULL OR si.DataDo::date >= h.Data_wystawienia::date)
       AND NOT EXISTS (SELECT 1 FROM tblDokTransSzcz s WHERE s.UID_MainTab = h.UID AND s.UID_Zrodla = si.UID)
     ORDER BY ko.Nazwa, si.Indeks, si.UID;
$$;
