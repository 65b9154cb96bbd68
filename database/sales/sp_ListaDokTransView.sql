-- The stock documents bound to a saved sales document, in the columns of the candidate list (Custom in place of the
-- candidates' rate).
CREATE OR REPLACE FUNCTION sp_ListaDokTransView(p_UID text)
RETURNS TABLE (Selected boolean, DokTransSzcz boolean, KodDok smallint, Nr_dokum integer, Suffix varchar,
               Data_wystawienia timestamp, IDOdbiorcy integer, Waluta varchar, Custom varchar, Opis varchar,
               UID_DokTrans citext)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT true, EXISTS (SELECT 1 FROM tblDokTransSzcz s WHERE s.UID_MainTab = h.UID), h.KodDok, h.Nr_dokum,
           h.Suffix, h.Data_wystawienia, h.IDOdbiorcy, h.Waluta,
           CASE WHEN coalesce(h.Kurs, 0) = 0 THEN '' ELSE trim_scale(h.Kurs)::text END::varchar,
           left(m.Nazwa || ' / ' || k.Symbol || coalesce(' / ' || h.Opis, ''), 500)::varchar, h.UID
      FROM tblDokTrans h
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
      JOIN tslMagazyn m ON m.Nr_Mag = h.Nr_Mag
     WHERE h.UID_DokSprzedazy = p_UID::citext
     ORDER BY h.Data_wystawienia, h.Nr_dokum;
$$;
