-- Totals of a stock document: quantity and net, VAT and gross values, reckoned as its invoice or printout states
-- them. Each line's value (quantity × price after the line's discount) is rounded to the grosz; the VAT of a rate is
-- reckoned once from the sum of that rate's lines, never as the sum of the lines' own VAT, which may differ by a
-- grosz or more. A stock document bound to a gross-priced sales document (receipts) sums gross values and takes the
-- VAT out of them, as the receipt does; any other sums net values and adds the VAT, as the invoice and the stock
-- printout do. A "było" line of a correction counts against the total. A stock document not yet bound to a sales
-- document is summed as the kind p_TypDokSprz (the kind the quick sale is about to issue from it; NULL: none) will
-- state it, so that what the seller sees before a receipt is issued is what the receipt says. No row when there is
-- no such document.
DROP FUNCTION IF EXISTS sp_PodsumowanieDokTrans(text);
CREATE OR REPLACE FUNCTION sp_PodsumowanieDokTrans(p_UID text, p_TypDokSprz text DEFAULT NULL)
RETURNS TABLE (Ilosc numeric, WartoscNetto numeric, WartoscVat numeric, WartoscBrutto numeric,
               WartoscOpSk numeric, ZaokragPodatku integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH h AS (
        SELECT t.UID, coalesce(Fn_TypDokSprzBrutto(CASE WHEN d.UID IS NULL THEN p_TypDokSprz ELSE d.Typ END), false)
                   AS brutto
          FROM tblDokTrans t
          LEFT JOIN tblDokSprzedazy d ON d.UID = t.UID_DokSprzedazy
         WHERE t.UID = p_UID::citext
    ),
    l AS (
        SELECT s.VAT, coalesce(Fn_StawkaVAT(s.VAT), 0) AS st, s.IloscBrutto * s.WskaznikZmiany AS ilosc,
               s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, CASE WHEN h.brutto THEN s.CenaBrutto
                                                                           ELSE s.Cena END, s.UpustProcent, 1)
                   AS wartosc
          FROM h
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
    ),
    v AS (
        SELECT sum(l.wartosc) AS wartosc,
               Fn_PodatekStawki(sum(l.wartosc), min(l.st), (SELECT h.brutto FROM h)) AS podatek
          FROM l GROUP BY l.VAT
    )
    SELECT coalesce((SELECT sum(l.ilosc) FROM l), 0),
           coalesce((SELECT sum(CASE WHEN h.brutto THEN v.wartosc - v.podatek ELSE v.wartosc END) FROM v), 0),
           coalesce((SELECT sum(v.podatek) FROM v), 0),
           coalesce((SELECT sum(CASE WHEN h.brutto THEN v.wartosc ELSE v.wartosc + v.podatek END) FROM v), 0),
           NULL::numeric, NULL::integer
      FROM h;
$$;
