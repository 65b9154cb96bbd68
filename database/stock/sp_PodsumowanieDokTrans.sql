-- Totals of a stock document: quantity and net, VAT and gross values. Each line's value is rounded to the grosz
-- first, so the totals are the sums the printout shows; a "było" line of a correction counts against the total.
CREATE OR REPLACE FUNCTION sp_PodsumowanieDokTrans(p_UID text)
RETURNS TABLE (Ilosc numeric, WartoscNetto numeric, WartoscVat numeric, WartoscBrutto numeric,
               WartoscOpSk numeric, ZaokragPodatku integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(sum(l.IloscBrutto * l.WskaznikZmiany), 0),
           coalesce(sum(round(l.IloscBrutto * l.Cena * l.WskaznikZmiany, 2)), 0),
           coalesce(sum(round(l.IloscBrutto * l.CenaBrutto * l.WskaznikZmiany, 2)
                        - round(l.IloscBrutto * l.Cena * l.WskaznikZmiany, 2)), 0),
           coalesce(sum(round(l.IloscBrutto * l.CenaBrutto * l.WskaznikZmiany, 2)), 0),
           NULL::numeric, NULL::integer
      FROM tblDokTrans h
      LEFT JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
     WHERE h.UID = p_UID::citext
     GROUP BY h.UID;
$$;
