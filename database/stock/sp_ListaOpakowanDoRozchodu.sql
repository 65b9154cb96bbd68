-- The returnable packaging (items of a packaging catalogue, TypKartoteki 3 or 4) a stock document should carry: for
-- each packaging item associated with the goods on its lines (tblKartOp.WK_Skoj / Indeks_Skoj, Przel_Skoj units of
-- goods per package, 1 when not given) the whole number of packages the goods need (Ilosc, rounded up), what the
-- document already carries (Jest) and the goods it is for (Towar). Packaging on the document that no goods need is
-- listed too, marked Dodatkowe, with its own quantity.
CREATE OR REPLACE FUNCTION sp_ListaOpakowanDoRozchodu(p_DokUID text)
RETURNS TABLE (Nazwa varchar, WK smallint, Indeks citext, Jest numeric, Ilosc numeric, Towar varchar,
               Dodatkowe boolean)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH potrzeby AS (
        SELECT t.WK_Skoj AS wk, t.Indeks_Skoj::citext AS indeks,
               ceil(sum(s.WskaznikZmiany * s.IloscBrutto / coalesce(nullif(t.Przel_Skoj, 0), 1))) AS ilosc,
               string_agg(DISTINCT t.Nazwa, ', ') AS towar
          FROM tblDokTransSzcz s
          JOIN tblKartOp t ON t.WK = s.WK AND t.Indeks = s.Indeks
          JOIN tslKartMag km ON km.WK = t.WK_Skoj AND km.TypKartoteki IN (3, 4)
         WHERE s.UID_MainTab = p_DokUID::citext AND t.Indeks_Skoj IS NOT NULL
         GROUP BY t.WK_Skoj, t.Indeks_Skoj::citext),
    jest AS (
        SELECT s.WK AS wk, s.Indeks AS indeks, sum(s.WskaznikZmiany * s.IloscBrutto) AS ilosc
          FROM tblDokTransSzcz s
          JOIN tslKartMag km ON km.WK = s.WK AND km.TypKartoteki IN (3, 4)
         WHERE s.UID_MainTab = p_DokUID::citext
         GROUP BY s.WK, s.Indeks)
    SELECT o.Nazwa::varchar, o.WK, o.Indeks, coalesce(j.ilosc, 0), coalesce(p.ilosc, j.ilosc),
           coalesce(p.towar, '')::varchar, p.wk IS NULL
      FROM potrzeby p
      FULL JOIN jest j ON j.wk = p.wk AND j.indeks = p.indeks
      JOIN tblKartOp o ON o.WK = coalesce(p.wk, j.wk) AND o.Indeks = coalesce(p.indeks, j.indeks)
     ORDER BY p.wk IS NULL, o.Nazwa, o.WK, o.Indeks;
$$;
