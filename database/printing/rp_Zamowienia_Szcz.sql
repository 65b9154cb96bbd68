-- The lines of a customer order for its printouts, in their order numbers: the item with its name, unit (and its
-- number of decimals) and KWiU code, the quantity ordered and already realised, the prices and the discount, and the
-- line valued as the invoice issued from the order will value it: the net price after the discount to the grosz
-- (Fn_CenaPoRabacie), the quantity at that price (Fn_Zest_WartoscLinii), the line's VAT of that value at its rate
-- (Fn_PodatekStawki) and the gross as their sum; then the weights and pallets the quantity makes in the item's bulk
-- packages.
DROP FUNCTION IF EXISTS rp_Zamowienia_Szcz(varchar);
CREATE OR REPLACE FUNCTION rp_Zamowienia_Szcz(p_UID varchar)
RETURNS TABLE (Lp integer, PozZam text, WK integer, Indeks text, IndeksKlienta text, Nazwa text, JM text,
               Ilosc numeric, IloscZrealizowana numeric, CenaNetto numeric, CenaBrutto numeric, UpustProcent numeric,
               WartoscNetto numeric, WartoscBrutto numeric, DataReal date, KWiU text, Precyzja integer, VAT text,
               CenaRealNetto numeric, WartoscVAT numeric, WagaNetto numeric, WagaBrutto numeric, IloscPalet numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT (row_number() OVER (ORDER BY lpad(coalesce(s.PozZam, ''), 5), s.UID))::integer, s.PozZam::text,
           s.WK::integer, s.Indeks::text, s.IndeksKlienta::text, t.Nazwa::text, t.JM::text, s.IloscZamawiana,
           coalesce(s.IloscZrealizowana, 0), s.CenaZbytuNetto, s.CenaZbytuBrutto, s.UpustProcent,
           w.netto, w.netto + w.vat,
           s.DataReal::date, nullif(t.KWiU, '')::text, coalesce(j.Precyzja, 3)::integer, t.VAT::text,
           Fn_CenaPoRabacie(s.CenaZbytuNetto, s.UpustProcent), w.vat,
           CASE WHEN coalesce(t.IloscWOpakZb, 0) > 0
                THEN round(s.IloscZamawiana / t.IloscWOpakZb * coalesce(t.OpZb_WagaNetto, 0), 3) ELSE 0 END,
           CASE WHEN coalesce(t.IloscWOpakZb, 0) > 0
                THEN round(s.IloscZamawiana / t.IloscWOpakZb * coalesce(t.OpZb_WagaBrutto, 0), 3) ELSE 0 END,
           CASE WHEN coalesce(t.IloscWOpakZb, 0) > 0 AND coalesce(t.OpZb_IloscNaWarstwie, 0) > 0
                     AND coalesce(t.OpZb_IloscWarstwNaPal, 0) > 0
                THEN round(s.IloscZamawiana / t.IloscWOpakZb / (t.OpZb_IloscNaWarstwie * t.OpZb_IloscWarstwNaPal), 1)
                ELSE 0 END
    FROM tblZamowieniaSzcz s
    LEFT JOIN tblKartOp t ON t.WK = s.WK AND t.Indeks = s.Indeks
    LEFT JOIN tslJednostkaMiary j ON j.JM = t.JM
    CROSS JOIN LATERAL (SELECT Fn_Zest_WartoscLinii(s.IloscZamawiana, s.CenaZbytuNetto, s.UpustProcent, 1) AS netto) n
    CROSS JOIN LATERAL (SELECT n.netto, Fn_PodatekStawki(n.netto, coalesce(Fn_StawkaVAT(t.VAT), 0), false) AS vat) w
    WHERE s.MainUID = p_UID::citext
    ORDER BY lpad(coalesce(s.PozZam, ''), 5), s.UID;
$$;
