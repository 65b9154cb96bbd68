-- The stock of an item in one colour in a warehouse: the colour's receipt lines less its issue lines.
CREATE OR REPLACE FUNCTION Fn_StanKoloru(p_NrMag integer, p_WK integer, p_Indeks text, p_Kolor text)
RETURNS numeric(18, 3)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(sum(CASE Fn_KierunekDok(k.Rodzaj) WHEN 'P' THEN l.IloscBrutto WHEN 'R' THEN -l.IloscBrutto
                                                      ELSE 0 END), 0)
      FROM tblDokTransSzcz l
      JOIN tblDokTrans h ON h.UID = l.UID_MainTab
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE l.WK = p_WK AND l.Indeks = p_Indeks::citext AND l.Kolor = p_Kolor AND h.Nr_Mag = p_NrMag;
$$;
