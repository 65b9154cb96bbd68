-- The lines a correcting stock document may correct: the lines of the stock documents of the sales document it
-- names (DokSprz_UID), or, for a correction over a period, of every invoice stored for it in
-- tblDokSprzedazy_Korekty; lines it already corrects are left out. UpustProcent: the line's discount, which a
-- correction's lines keep.
DROP FUNCTION IF EXISTS sp_ListaPozycjiDoKorekty(text);
CREATE OR REPLACE FUNCTION sp_ListaPozycjiDoKorekty(p_DokUID text)
RETURNS TABLE (Nazwa varchar, IndeksKlienta varchar, Cena numeric, IloscKlienta numeric, NrMag smallint,
               UID citext, WK smallint, CenaBrutto numeric, CenaZakupu numeric, Indeks citext, IloscBrutto numeric,
               UpustProcent numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT ko.Nazwa::varchar, coalesce(s.IndeksKlienta, s.Indeks::varchar)::varchar, s.Cena,
           coalesce(s.IloscKlienta, s.IloscBrutto), z.Nr_Mag, s.UID, s.WK, s.CenaBrutto, s.CenaZakupu, s.Indeks,
           s.IloscBrutto, s.UpustProcent
      FROM tblDokTrans h
      JOIN tblDokTrans z ON z.UID_DokSprzedazy = h.DokSprz_UID
                         OR z.UID_DokSprzedazy IN (SELECT k.UID_DokSprzedazy_K FROM tblDokSprzedazy_Korekty k
                                                    WHERE k.UID_DokTrans = h.UID)
      JOIN tblDokTransSzcz s ON s.UID_MainTab = z.UID AND s.WskaznikZmiany = 1
      JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
     WHERE h.UID = p_DokUID::citext AND z.UID <> h.UID
       AND NOT EXISTS (SELECT 1 FROM tblDokTransSzcz k WHERE k.UID_MainTab = h.UID AND k.UID_Zrodla = s.UID)
     ORDER BY z.Data_wystawienia, z.UID, s.Aktualizacja, s.UID;
$$;
