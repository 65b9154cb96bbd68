-- The client's current production orders in warehouse p_NrMag with their values: the order (its items' quantity
-- times price), the receipts booked against the order number (WartoscPW), the issues not yet invoiced
-- (WartoscWZBezFV) and the invoiced ones valued at the order's prices (WartoscWZzFV) and at the invoices' own
-- prices (WartoscWZzFVWgCenZFV). A document line is valued as its document states it: the quantity at the price
-- after the line's discount to the grosz (Fn_Zest_WartoscLinii). The order number of a stock document is taken from
-- its line, else its header, and read as the order's number is read (letter case, blanks and tabs at either end
-- aside, a tab inside as a blank).
CREATE OR REPLACE FUNCTION an_ZleceniaOdbiorcy(p_NrMag integer, p_IDOdbiorcy integer)
RETURNS TABLE (NrZlecenia varchar, Nazwa varchar, DataRozpoczecia timestamp, DataZakonczenia timestamp,
               DataRealizacji timestamp, Waluta varchar, WartoscZlecenia numeric, WartoscPW numeric,
               WartoscWZBezFV numeric, WartoscWZzFV numeric, WartoscWZzFVWgCenZFV numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH z AS (
        SELECT * FROM tslNryZlecen z
         WHERE z.IDOdbiorcy = p_IDOdbiorcy AND coalesce(z.NrMag, p_NrMag) = p_NrMag AND NOT coalesce(z.Arch, false)
    ),
    ruch AS (
        SELECT z.UID AS zuid, Fn_KierunekDok(k.Rodzaj) AS kier, h.UID_DokSprzedazy IS NOT NULL AS fv,
               s.WskaznikZmiany * s.IloscBrutto AS ilosc,
               s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, s.Cena, s.UpustProcent, 1) AS wart,
               round(s.WskaznikZmiany * s.IloscBrutto
                     * coalesce((SELECT zs.Cena FROM tslNryZlecenSzcz zs
                                  WHERE zs.UID_MainTab = z.UID AND zs.WK = s.WK AND zs.Indeks = s.Indeks
                                  ORDER BY zs.Aktualizacja LIMIT 1), s.Cena), 2) AS wartzlec
          FROM z
          JOIN tblDokTrans h ON h.Nr_Mag = p_NrMag
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
         WHERE lower(btrim(translate(coalesce(nullif(s.NrZlecenia, ''), h.NrZlecenia), E'\t', ' ')))
               = lower(z.NrZlecenia::text)
    )
    SELECT z.NrZlecenia::varchar, z.Nazwa::varchar, z.DataRozpoczecia, z.DataZakonczenia, z.DataRealizacji,
           z.Waluta::varchar,
           coalesce((SELECT sum(round(coalesce(zs.Ilosc, 0) * coalesce(zs.Cena, 0), 2)) FROM tslNryZlecenSzcz zs
                      WHERE zs.UID_MainTab = z.UID), 0),
           coalesce((SELECT sum(r.wart) FROM ruch r WHERE r.zuid = z.UID AND r.kier = 'P'), 0),
           coalesce((SELECT sum(r.wart) FROM ruch r WHERE r.zuid = z.UID AND r.kier = 'R' AND NOT r.fv), 0),
           coalesce((SELECT sum(r.wartzlec) FROM ruch r WHERE r.zuid = z.UID AND r.kier = 'R' AND r.fv), 0),
           coalesce((SELECT sum(r.wart) FROM ruch r WHERE r.zuid = z.UID AND r.kier = 'R' AND r.fv), 0)
      FROM z
     ORDER BY z.DataRozpoczecia, z.NrZlecenia;
$$;
