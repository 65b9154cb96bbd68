-- The prices at which a client last received an item, newest first (the ten latest issue lines in the currency
-- asked; an empty currency of a header counts as the home currency): the net price, the discount and the price
-- after it as the line is valued at (Fn_CenaPoRabacie).
CREATE OR REPLACE FUNCTION Fn_OstCenyTowKlienta(p_WK integer, p_Indeks text, p_IDOdbiorcy integer, p_Waluta text)
RETURNS TABLE (Cena numeric, Waluta varchar, UpustProcent numeric, CenaPoUpuscie numeric,
               Data_Wystawienia date)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT l.Cena, coalesce(nullif(h.Waluta, ''), Fn_WalutaKrajowa())::varchar, coalesce(l.UpustProcent, 0),
           Fn_CenaPoRabacie(l.Cena, l.UpustProcent), h.Data_wystawienia::date
      FROM tblDokTrans h
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
      JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
     WHERE h.IDOdbiorcy = p_IDOdbiorcy AND l.WK = p_WK AND l.Indeks = p_Indeks::citext
       AND l.WskaznikZmiany = 1 AND l.IloscBrutto > 0 AND Fn_KierunekDok(k.Rodzaj) = 'R'
       AND upper(coalesce(nullif(h.Waluta, ''), Fn_WalutaKrajowa())) = upper(coalesce(nullif(p_Waluta, ''),
                                                                                      Fn_WalutaKrajowa()))
     ORDER BY h.Data_wystawienia DESC, l.Aktualizacja DESC
     LIMIT 10;
$$;
