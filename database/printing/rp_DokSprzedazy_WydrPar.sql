-- The lines of a sales document as its fiscal receipt prints them: one row per line of the stock documents bound
-- to it, with the gross price after the line's discount rounded to the grosz and the value that price gives for
-- the quantity, so that the printer's own check (value = price x quantity) holds. NrDok names the receipt.
CREATE OR REPLACE FUNCTION rp_DokSprzedazy_WydrPar(p_UID varchar)
RETURNS TABLE (NrDok varchar, Nazwa varchar, IloscBrutto numeric, Vat varchar, CenaBrutto numeric,
               WartoscBrutto numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (f.Typ || ' ' || concat_ws('/', nullif(f.Prefix, ''), f.NrDokumentu::text, nullif(f.Suffix, '')))::varchar,
           k.Nazwa::varchar,
           s.IloscBrutto,
           s.VAT::varchar,
           c.cena,
           Fn_Zest_WartoscLinii(s.IloscBrutto, s.CenaBrutto, s.UpustProcent, 1)
    FROM tblDokSprzedazy f
    JOIN tblDokTrans d ON d.UID_DokSprzedazy = f.UID
    JOIN tblDokTransSzcz s ON s.UID_MainTab = d.UID
    JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
    CROSS JOIN LATERAL (SELECT Fn_CenaPoRabacie(s.CenaBrutto, s.UpustProcent) AS cena) c
    WHERE f.UID = p_UID::citext
    ORDER BY d.Data_wystawienia, d.Nr_dokum, d.UID, s.Aktualizacja, s.UID;
$$;
