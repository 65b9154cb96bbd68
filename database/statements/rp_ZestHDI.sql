-- The sales documents of a warehouse issued in a period that hold an item requiring an HDI document, each once,
-- with the number of the HDI document recorded on it; each kind by the name the sales windows show.
CREATE OR REPLACE FUNCTION rp_ZestHDI(p_NrMag integer, p_DataOd timestamp, p_DataDo timestamp)
RETURNS TABLE (Typ varchar, NumerPelnyDokumentu varchar, DataWystawienia timestamp, NrDokHDI varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT Fn_NazwaTypuDokSprz(sp.Typ),
           (CASE WHEN coalesce(sp.Prefix, '') = '' THEN '' ELSE sp.Prefix || '/' END || sp.NrDokumentu::text
            || CASE WHEN coalesce(sp.Suffix, '') = '' THEN '' ELSE '/' || sp.Suffix END)::varchar,
           sp.DataWystawienia, sp.DokHandNr
      FROM tblDokSprzedazy sp
     WHERE (sp.NrMag = p_NrMag AND (sp.NrMag IS NULL OR sp.NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika()))))
       AND sp.DataWystawienia BETWEEN p_DataOd::date AND p_DataDo::date
       AND EXISTS (SELECT 1 FROM tblDokTrans dt
                     JOIN tblDokTransSzcz ds ON ds.UID_MainTab = dt.UID
                     JOIN tblKartOp ko ON ko.WK = ds.WK AND ko.Indeks = ds.Indeks
                    WHERE dt.UID_DokSprzedazy = sp.UID AND ko.WymaganeHDI = 1)
     ORDER BY sp.DataWystawienia, sp.NrDokumentu;
$$;
