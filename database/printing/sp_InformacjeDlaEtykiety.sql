-- The values of a label for a stock-document line: the line, its item, document, client and the warehouse's
-- coding-unit prefix of the SSCC. Column names keep their letter case: they are the label templates' placeholders.
CREATE OR REPLACE FUNCTION sp_InformacjeDlaEtykiety(p_UID text)
RETURNS TABLE ("UID" text, "WK" smallint, "Indeks" text, "Nazwa" text, "KodKreskowy" text, "KodKreskowyOpZb" text,
               "JM" text, "KWiU" text, "Nr_Mag" smallint, "Symbol" text, "Nr_Dokum" integer, "Data_Wystawienia" date,
               "Nazwa_Firmy" text, "NrPartii" text, "DataWaznosci" date, "NrJednKodujacej" text,
               "IloscKlienta" numeric, "IloscNum" numeric, "Precyzja" integer, "IloscWOpakZb" numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT s.UID::text, s.WK, s.Indeks::text, k.Nazwa::text, k.KodKreskowy::text, k.KodKreskowyOpZb::text,
           k.JM::text, k.KWiU::text, d.Nr_Mag, kd.Symbol::text, d.Nr_dokum, d.Data_wystawienia::date,
           kl.Nazwa_Firmy::text, s.NrPartiiWpr::text, s.TerminPrzydDoSpoz, m.NrJednKodujacej::text,
           coalesce(s.IloscKlienta, abs(s.IloscBrutto)), abs(s.IloscBrutto), coalesce(j.Precyzja, 0)::integer,
           k.IloscWOpakZb::numeric
    FROM tblDokTransSzcz s
    JOIN tblDokTrans d ON d.UID = s.UID_MainTab
    JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
    LEFT JOIN tslKodyDok kd ON kd.Nr_Mag = d.Nr_Mag AND kd.KodDok = d.KodDok
    LEFT JOIN tslMagazyn m ON m.Nr_Mag = d.Nr_Mag
    LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = d.IDOdbiorcy
    LEFT JOIN tslJednostkaMiary j ON j.JM = k.JM
    WHERE s.UID = p_UID;
$$;
