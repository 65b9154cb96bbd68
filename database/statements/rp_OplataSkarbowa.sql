-- Stamp duty on the receipt documents of one code in a period: each document's net value (in the home currency, a
-- document in another at its rate), the duty of the
-- accounting period it falls in (its percentage of the net value, when the value passes the period's threshold)
-- and what is left to pay out.
CREATE OR REPLACE FUNCTION rp_OplataSkarbowa(p_NrMag integer, p_KodDok integer, p_DataOd timestamp,
    p_DataDo timestamp)
RETURNS TABLE (Data_Wystawienia timestamp, Nr_Faktury varchar, Dostawca varchar, Netto numeric, Oplata numeric,
               Wyplata numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH d AS (
        SELECT h.UID, h.Data_wystawienia, h.Nr_Faktury, h.Nr_dokum, h.IDOdbiorcy,
               coalesce((SELECT sum(s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, s.Cena, s.UpustProcent,
                                                                            Fn_Zest_KursDokumentu(h.Waluta, h.Kurs,
                                                                                (SELECT Fn_WalutaKrajowa()))))
                           FROM tblDokTransSzcz s
                          WHERE s.UID_MainTab = h.UID), 0) AS netto
          FROM tblDokTrans h
         WHERE (h.Nr_Mag = p_NrMag
           AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))) AND h.KodDok = p_KodDok
           AND h.Data_wystawienia >= p_DataOd::date AND h.Data_wystawienia < p_DataDo::date + 1
    )
    SELECT d.Data_wystawienia, coalesce(d.Nr_Faktury, '')::varchar, coalesce(k.Nazwa_Firmy, '')::varchar, d.netto,
           x.oplata, d.netto - x.oplata
      FROM d
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
      CROSS JOIN LATERAL (
          SELECT coalesce((SELECT CASE WHEN coalesce(o.ProcentOplatySk, 0) > 0
                                            AND d.netto > coalesce(o.PoziomOplatySk, 0)
                                       THEN round(d.netto * o.ProcentOplatySk / 100, 2) ELSE 0 END
                             FROM tblOkresySpraw o
                            WHERE d.Data_wystawienia::date BETWEEN o.DataOd AND o.DataDo
                            ORDER BY o.DataOd DESC LIMIT 1), 0) AS oplata) x
     ORDER BY d.Data_wystawienia, d.Nr_dokum;
$$;
