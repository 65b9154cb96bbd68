-- Serial numbers of the item on the warehouse's document lines.
CREATE OR REPLACE FUNCTION sp_HistoriaKartSeria(p_NrMag integer, p_WK integer, p_Indeks text)
RETURNS TABLE (KodDok smallint, Nr_dokum integer, NrSeryjnyWlasny citext, Data_wystawienia date,
               DokTransUID citext, Rodzaj smallint)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT d.KodDok, d.Nr_dokum, s.NrSeryjnyWlasny, d.Data_wystawienia::date, d.UID, c.Rodzaj
      FROM tblDokTransSzcz l
      JOIN tblKartSeria s ON s.UID = l.UID_KartSeria::citext
      JOIN tblDokTrans d ON d.UID = l.UID_MainTab
      JOIN tslKodyDok c ON c.Nr_Mag = d.Nr_Mag AND c.KodDok = d.KodDok
     WHERE d.Nr_Mag = p_NrMag AND l.WK = p_WK AND l.Indeks = p_Indeks::citext
     ORDER BY d.Data_wystawienia, d.KodDok, d.Nr_dokum;
$$;
