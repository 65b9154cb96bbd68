-- The production report of a warehouse: per product the quantity produced (receipts of code p_KodWGp, 0: the
-- receipts from production) and sold (issues of code p_KodWGz, 0: the issues bound to a sales document) in the period
-- and in its year up to its end, and the stock at the end of the period. Products are the items produced or sold
-- that way in the year.
CREATE OR REPLACE FUNCTION rp_Prod_Meld(p_DataOd date, p_DataDo date, p_NrMag integer, p_KodWGp integer,
    p_KodWGz integer)
RETURNS TABLE (WK smallint, Indeks citext, Nazwa varchar, KWiU varchar, Jm varchar, ProdOkr numeric,
               ProdRok numeric, SprzOkr numeric, SprzRok numeric, Zapas numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH d AS (
        SELECT s.WK, s.Indeks, h.Data_wystawienia::date AS dt, s.WskaznikZmiany * s.IloscBrutto AS il,
               kd.Rodzaj = 1 AND (CASE WHEN coalesce(p_KodWGp, 0) = 0 THEN kd.FnDok = 8 ELSE h.KodDok = p_KodWGp END)
                   AS prod,
               kd.Rodzaj <> 1 AND (CASE WHEN coalesce(p_KodWGz, 0) = 0 THEN h.UID_DokSprzedazy IS NOT NULL
                                        ELSE h.KodDok = p_KodWGz END) AS sprz
          FROM tblDokTrans h
          JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
         WHERE (h.Nr_Mag = p_NrMag AND (h.Nr_Mag IS NULL OR h.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika()))))
           AND h.Data_wystawienia >= date_trunc('year', p_DataDo) AND h.Data_wystawienia < p_DataDo + 1
    ),
    g AS (
        SELECT d.WK, d.Indeks,
               coalesce(sum(d.il) FILTER (WHERE d.prod AND d.dt >= p_DataOd), 0) AS po,
               coalesce(sum(d.il) FILTER (WHERE d.prod), 0) AS pr,
               coalesce(sum(d.il) FILTER (WHERE d.sprz AND d.dt >= p_DataOd), 0) AS so,
               coalesce(sum(d.il) FILTER (WHERE d.sprz), 0) AS sr
          FROM d WHERE d.prod OR d.sprz
         GROUP BY d.WK, d.Indeks
    )
    SELECT g.WK, g.Indeks, coalesce(o.Nazwa, '')::varchar, coalesce(o.KWiU, '')::varchar,
           coalesce(o.JM, '')::varchar, g.po, g.pr, g.so, g.sr,
           coalesce((SELECT sum(f.Ilosc) FROM Fn_StanMagazynuNaDzien(p_NrMag, p_DataDo, g.WK, g.Indeks) f), 0)
      FROM g LEFT JOIN tblKartOp o ON o.WK = g.WK AND o.Indeks = g.Indeks
     ORDER BY o.Nazwa, g.WK, g.Indeks;
$$;
