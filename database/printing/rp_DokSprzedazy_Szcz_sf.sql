-- The lines of a sales document for the definable invoices: prices and values per line rounded to the grosz. In
-- gross mode (p_Brutto) the first value column (WTN) holds the gross value and the price columns gross prices; the
-- packaging flag is kept for callers and not used.
CREATE OR REPLACE FUNCTION rp_DokSprzedazy_Szcz_sf(p_UID text, p_Brutto integer, p_Opakowania integer)
RETURNS TABLE (Indeks text, Nazwa text, KWiU text, KodPCN text, OpisInd text, Ilosc numeric, WskaznikZmiany smallint,
               JM text, VAT text, CenaN numeric, UpustProcent numeric, CenaR numeric, WTN numeric, WTB numeric,
               Opis text, Waluta text, Kurs numeric, DzienTabeli date, NrTabeli text, Prec integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    WITH l AS (
        SELECT s.*, d.Waluta AS DWaluta, d.Kurs AS DKurs, d.DzienTabeli AS DDzien, d.NrTabeli AS DNrTabeli,
               k.Nazwa AS KNazwa, k.KWiU AS KKWiU, k.KodPCN AS KKodPCN, k.Opis AS KOpis, k.JM AS KJM,
               coalesce(j.Precyzja, 0) AS KPrec,
               round(abs(s.IloscBrutto) * s.Cena, 2) AS Netto, round(abs(s.IloscBrutto) * s.CenaBrutto, 2) AS Brutto
        FROM tblDokTrans d
        JOIN tblDokTransSzcz s ON s.UID_MainTab = d.UID
        JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
        LEFT JOIN tslJednostkaMiary j ON j.JM = k.JM
        WHERE d.UID_DokSprzedazy = p_UID)
    SELECT l.Indeks::text, l.KNazwa::text, l.KKWiU::text, l.KKodPCN::text, l.KOpis::text, abs(l.IloscBrutto),
           l.WskaznikZmiany, l.KJM::text, l.VAT::text,
           CASE WHEN p_Brutto = 1 THEN coalesce(l.CenaZbytuBrutto, l.CenaBrutto) ELSE coalesce(l.CenaZbytuNetto, l.Cena) END,
           coalesce(l.UpustProcent, 0),
           CASE WHEN p_Brutto = 1 THEN l.CenaBrutto ELSE l.Cena END,
           CASE WHEN p_Brutto = 1 THEN l.Brutto ELSE l.Netto END,
           CASE WHEN p_Brutto = 1 THEN l.Netto ELSE l.Brutto END,
           l.Opis::text, l.DWaluta::text, coalesce(l.DKurs, 0), l.DDzien::date, l.DNrTabeli::text, l.KPrec::integer
    FROM l
    ORDER BY l.WskaznikZmiany, l.WK, l.Indeks, l.UID;
$$;
