-- The VAT table of a sales document by rate: net and gross values summed from the lines' rounded values
-- (WartoscNetto, WartoscBrutto) and, for documents shown by gross price, the gross sum with the net part worked
-- out from it (WartoscBruttoOB, WartoscNettoOB).
CREATE OR REPLACE VIEW vDokSprzedazy_VAT AS
    SELECT d.UID_DokSprzedazy::text AS UID_DokSprzedazy, s.VAT::text AS VAT,
           sum(round(abs(s.IloscBrutto) * s.Cena, 2) * s.WskaznikZmiany) AS WartoscNetto,
           sum(round(abs(s.IloscBrutto) * s.CenaBrutto, 2) * s.WskaznikZmiany) AS WartoscBrutto,
           round(sum(round(abs(s.IloscBrutto) * s.CenaBrutto, 2) * s.WskaznikZmiany) * 100
                 / (100 + CASE WHEN s.VAT ~ '^[0-9]+([.][0-9]+)?$' THEN s.VAT::numeric ELSE 0 END), 2)
               AS WartoscNettoOB,
           sum(round(abs(s.IloscBrutto) * s.CenaBrutto, 2) * s.WskaznikZmiany) AS WartoscBruttoOB
    FROM tblDokTrans d JOIN tblDokTransSzcz s ON s.UID_MainTab = d.UID
    WHERE d.UID_DokSprzedazy IS NOT NULL
    GROUP BY d.UID_DokSprzedazy, s.VAT;
