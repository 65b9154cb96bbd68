-- The items a real issue for invoice p_UID would lack in the real warehouse p_WirtDlaMag: what the invoice's stock
-- documents in the virtual warehouse p_NrMag issue, per item, against the real warehouse's stock, counting back what
-- the real documents already made for them issue (they are remade). Items of service card files keep no stock.
CREATE OR REPLACE FUNCTION ob_SprawdzBrakiWzWirt(p_UID text, p_NrMag integer, p_WirtDlaMag integer)
RETURNS TABLE (WK smallint, Indeks varchar, Nazwa varchar, Potrzeba numeric, Stan numeric, Brak numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH wirt AS (
        SELECT h.UID FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
         WHERE h.UID_DokSprzedazy = p_UID::citext AND h.Nr_Mag = p_NrMag AND Fn_KierunekDok(k.Rodzaj) = 'R'
    ),
    potrz AS (
        SELECT s.WK, s.Indeks, sum(s.IloscBrutto * s.WskaznikZmiany) AS ilosc
          FROM tblDokTransSzcz s JOIN wirt ON wirt.UID = s.UID_MainTab
          JOIN tslKartMag km ON km.WK = s.WK
         WHERE coalesce(km.TypKartoteki, 1) <> 2
         GROUP BY s.WK, s.Indeks
    ),
    juz AS (
        SELECT s.WK, s.Indeks, sum(s.IloscBrutto * s.WskaznikZmiany) AS ilosc
          FROM tblDokTrans r JOIN tblDokTransSzcz s ON s.UID_MainTab = r.UID
         WHERE r.UID_DokWirt IN (SELECT UID FROM wirt) AND r.Nr_Mag = p_WirtDlaMag
         GROUP BY s.WK, s.Indeks
    )
    SELECT p.WK, p.Indeks::varchar, Fn_NazwaIndeksu(p.WK, p.Indeks)::varchar, p.ilosc, st.stan,
           p.ilosc - st.stan
      FROM potrz p
      LEFT JOIN juz j ON j.WK = p.WK AND j.Indeks = p.Indeks
      CROSS JOIN LATERAL (
          SELECT coalesce((SELECT sum(b.BO + b.PR) FROM tblKartStanB b
                            WHERE b.Nr_Mag = p_WirtDlaMag AND b.WK = p.WK AND b.Indeks = p.Indeks), 0)
                 + coalesce(j.ilosc, 0) AS stan) st
     WHERE p.ilosc > st.stan
     ORDER BY p.WK, p.Indeks;
$$;
