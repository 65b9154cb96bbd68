-- The current sale price of an item for a stock document (the document's day, client, client's market segment and
-- currency; the current day and no client without a document), from the price-list rows valid that day:
--   CenaAktualna      the first of: the price of a running promotion of the warehouse open to the client whose
--                     quantity is not used up (the promotion of the lowest Priorytet first), the client's own price,
--                     the segment's price, the warehouse's price ("OD"), the central price ("CY"); the newest row of
--                     a kind wins. Rows in the document's currency count; without one a foreign document takes the
--                     home-currency price at its rate.
--   CenaCY, CenaOD    the central and the warehouse's price in the home currency (what the line's price is compared
--                     with);
--   IloscWykorzystana the quantity already sold in the promotion whose price is CenaAktualna;
--   Promocja          'P' when CenaAktualna is a promotion price, else ''.
-- With p_Vat the prices are gross at that rate: a row's own gross price when the rate is the item's, else its net
-- price grossed up. Always one row; a price not found is Null.
CREATE OR REPLACE FUNCTION sp_CenaSprzedazy(p_NrMag integer, p_WK integer, p_Indeks text, p_UID_DokTrans text,
                                            p_Vat text DEFAULT NULL)
RETURNS TABLE (CenaAktualna numeric(19, 4), CenaCY numeric(19, 4), CenaOD numeric(19, 4),
               IloscWykorzystana numeric(15, 3), Promocja varchar(1))
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_dom varchar := upper(Fn_WalutaKrajowa());
    v_data timestamp;
    v_klient integer;
    v_segment varchar;
    v_waluta varchar;
    v_kurs numeric;
    v_vatIndeksu varchar;
    v_bruttoWiersza boolean;
    r record;
BEGIN
    SELECT h.Data_wystawienia, h.IDOdbiorcy, upper(coalesce(nullif(h.Waluta, ''), v_dom)), h.Kurs
      INTO v_data, v_klient, v_waluta, v_kurs
      FROM tblDokTrans h WHERE h.UID = p_UID_DokTrans::citext;
    v_data := coalesce(v_data, localtimestamp(0));
    v_waluta := coalesce(v_waluta, v_dom);
    SELECT k.SymbolRynku INTO v_segment FROM tblKlienci k WHERE k.IDOdbiorcy = v_klient;
    SELECT o.VAT INTO v_vatIndeksu FROM tblKartOp o WHERE o.WK = p_WK AND o.Indeks = p_Indeks::citext;
    -- A row's stored gross price holds only at the item's own rate.
    v_bruttoWiersza := p_Vat IS NOT NULL AND v_vatIndeksu IS NOT NULL
                       AND upper(trim(p_Vat)) = upper(trim(v_vatIndeksu));

    WITH w AS (
        SELECT CASE t.VAR_Name WHEN 'PR' THEN 1 WHEN 'KL' THEN 2 WHEN 'SR' THEN 3 WHEN 'OD' THEN 4 ELSE 5 END
                   AS Kolejnosc,
               coalesce(p.Priorytet, 0) AS Priorytet, c.WazneOd, c.Aktualizacja,
               upper(coalesce(nullif(c.Waluta, ''), v_dom)) = v_dom AS DomowaWaluta,
               upper(coalesce(nullif(c.Waluta, ''), v_dom)) = v_waluta AS WDokumentu,
               c.CenaZbytuNetto AS Netto,
               CASE WHEN v_bruttoWiersza AND c.CenaZbytuBrutto IS NOT NULL THEN c.CenaZbytuBrutto
                    WHEN p_Vat IS NOT NULL THEN Fn_BruttoZNetto(c.CenaZbytuNetto, p_Vat) END AS Brutto,
               t.VAR_Name::text AS Kod, p.ID AS IDPromocji
          FROM tblCennik c
          JOIN toolSysVars t ON t.VAR_Group = 'TC' AND t.VAR_ValueT = c.Typ
          LEFT JOIN tslPromocje p ON t.VAR_Name = 'PR' AND p.ID = c.Promocja
         WHERE c.WK = p_WK AND c.Indeks = p_Indeks::citext AND c.CenaZbytuNetto IS NOT NULL
           AND c.WazneOd <= v_data AND (c.WazneDo IS NULL OR c.WazneDo >= v_data::date)
           AND CASE t.VAR_Name
               WHEN 'CY' THEN true
               WHEN 'OD' THEN c.Nr_Mag = p_NrMag
               WHEN 'SR' THEN c.SymbolRynku = v_segment
               WHEN 'KL' THEN c.IDOdbiorcy = v_klient
               WHEN 'PR' THEN p.ID IS NOT NULL AND p.Aktywna AND p.NrMag = p_NrMag
                    AND (p.DataPoczatku IS NULL OR p.DataPoczatku <= v_data)
                    AND (p.DataKonca IS NULL OR p.DataKonca >= v_data::date)
                    AND (p.IDOdbiorcy IS NULL OR p.IDOdbiorcy = v_klient)
                    AND (p.SymbolRynku IS NULL OR p.SymbolRynku = v_segment)
                    -- A promotion whose quantity is sold out no longer gives its price.
                    AND NOT EXISTS (SELECT 1 FROM tslPromocjeSzcz s
                                     WHERE s.ID_MainTab = p.ID AND s.WK = p_WK AND s.Indeks = p_Indeks::citext
                                       AND s.IloscDlaPromocji > 0
                                       AND coalesce(s.IloscWykorzystana, 0) >= s.IloscDlaPromocji)
               ELSE false END
    ),
    -- In the document's currency first; a foreign document without such a row takes the home price at its rate.
    najlepsza AS (
        SELECT * FROM w
         WHERE w.WDokumentu OR (v_waluta <> v_dom AND w.DomowaWaluta AND coalesce(v_kurs, 0) > 0)
         ORDER BY w.WDokumentu DESC, w.Kolejnosc, w.Priorytet, w.WazneOd DESC, w.Aktualizacja DESC
         LIMIT 1
    )
    SELECT n.WDokumentu, n.Netto, n.Brutto, n.Kod, n.IDPromocji,
           (SELECT CASE WHEN p_Vat IS NULL THEN x.Netto ELSE x.Brutto END FROM w x
             WHERE x.Kod = 'CY' AND x.DomowaWaluta ORDER BY x.WazneOd DESC, x.Aktualizacja DESC LIMIT 1) AS CY,
           (SELECT CASE WHEN p_Vat IS NULL THEN x.Netto ELSE x.Brutto END FROM w x
             WHERE x.Kod = 'OD' AND x.DomowaWaluta ORDER BY x.WazneOd DESC, x.Aktualizacja DESC LIMIT 1) AS OD
      INTO r
      FROM (SELECT 1) jeden LEFT JOIN najlepsza n ON true;

    CenaCY := r.CY;
    CenaOD := r.OD;
    IloscWykorzystana := NULL;
    Promocja := '';
    IF r.Kod IS NULL THEN
        CenaAktualna := NULL;
    ELSIF r.WDokumentu THEN
        CenaAktualna := CASE WHEN p_Vat IS NULL THEN r.Netto ELSE r.Brutto END;
    ELSE
        CenaAktualna := round(r.Netto / v_kurs, 2);
        IF p_Vat IS NOT NULL THEN
            CenaAktualna := Fn_BruttoZNetto(CenaAktualna, p_Vat);
        END IF;
    END IF;
    IF r.Kod = 'PR' THEN
        Promocja := 'P';
        SELECT coalesce(s.IloscWykorzystana, 0) INTO IloscWykorzystana FROM tslPromocjeSzcz s
         WHERE s.ID_MainTab = r.IDPromocji AND s.WK = p_WK AND s.Indeks = p_Indeks::citext
         ORDER BY s.Aktualizacja DESC LIMIT 1;
        IloscWykorzystana := coalesce(IloscWykorzystana, 0);
    END IF;
    RETURN NEXT;
END;
$$;
