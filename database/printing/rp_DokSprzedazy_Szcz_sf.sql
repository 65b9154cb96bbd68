-- The lines of a sales document as its printouts read them: the lines of the stock documents bound to it, the
-- lines a correction takes back ("było", WskaznikZmiany -1) before the lines it sets ("winno być", +1).
-- Net mode (p_Brutto 0): CenaN is the net price, CenaR the net price after the line's discount rounded to the
-- grosz (Fn_CenaPoRabacie), WTN the net value of the quantity at that price (Fn_Zest_WartoscLinii) and WTB that value
-- with its tax (Fn_PodatekStawki). Gross mode (1): the same
-- columns hold the gross price, the gross price after discount, the gross value and the net value taken out of it.
-- CenaB is the gross price after the discount in both modes.
-- Values are signed by WskaznikZmiany, the quantity is not. Without packaging sale (p_Opakowania 0) the lines of
-- deposit and lent packaging (card files of types 3 and 4) are not invoiced. OpisInd is the item's description, which
-- the definable invoices print.
DROP FUNCTION IF EXISTS rp_DokSprzedazy_Szcz_sf(varchar, integer, integer);
CREATE FUNCTION rp_DokSprzedazy_Szcz_sf(p_UID varchar, p_Brutto integer, p_Opakowania integer)
RETURNS TABLE (UID varchar, WK smallint, Indeks varchar, Nazwa varchar, Ilosc numeric, WskaznikZmiany smallint,
               JM varchar, VAT varchar, CenaN numeric, UpustProcent numeric, CenaR numeric, WTN numeric, WTB numeric,
               Opis varchar, Waluta varchar, Kurs numeric, DzienTabeli timestamp, NrTabeli varchar, Prec integer,
               KodPCN varchar, KWiU varchar, CenaB numeric, OpisInd varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT s.UID::varchar, s.WK, s.Indeks::varchar, ko.Nazwa::varchar, abs(s.IloscBrutto), s.WskaznikZmiany,
           ko.JM::varchar, s.VAT::varchar,
           c.cenaN, coalesce(s.UpustProcent, 0), c.cenaR,
           v.wartosc,
           CASE WHEN p_Brutto = 1 THEN v.wartosc - Fn_PodatekStawki(v.wartosc, Fn_StawkaVAT(s.VAT), true)
                ELSE v.wartosc + Fn_PodatekStawki(v.wartosc, Fn_StawkaVAT(s.VAT), false) END,
           s.Opis::varchar, dt.Waluta::varchar,
           CASE WHEN dt.Waluta = Fn_WalutaKrajowa() THEN 0 ELSE coalesce(dt.Kurs, 0) END,
           dt.DzienTabeli, dt.NrTabeli::varchar,
           least(greatest(coalesce(jm.Precyzja, 0), 0), 3)::integer,
           ko.KodPCN::varchar, ko.KWiU::varchar,
           Fn_CenaPoRabacie(s.CenaBrutto, s.UpustProcent), ko.Opis::varchar
    FROM tblDokTrans dt
    JOIN tblDokTransSzcz s ON s.UID_MainTab = dt.UID
    JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
    JOIN tslKartMag km ON km.WK = s.WK
    LEFT JOIN tslJednostkaMiary jm ON jm.JM = ko.JM
    CROSS JOIN LATERAL (SELECT CASE WHEN p_Brutto = 1 THEN s.CenaBrutto ELSE s.Cena END AS cenaN) c0
    CROSS JOIN LATERAL (SELECT c0.cenaN, Fn_CenaPoRabacie(c0.cenaN, s.UpustProcent) AS cenaR) c
    CROSS JOIN LATERAL (SELECT s.WskaznikZmiany * Fn_Zest_WartoscLinii(abs(s.IloscBrutto), c0.cenaN, s.UpustProcent, 1)
                               AS wartosc) v
    WHERE dt.UID_DokSprzedazy = p_UID::citext
      AND (p_Opakowania = 1 OR km.TypKartoteki NOT IN (3, 4))
    ORDER BY s.WskaznikZmiany, dt.Data_wystawienia, dt.Nr_dokum, dt.UID, s.Aktualizacja, s.UID;
$$;
