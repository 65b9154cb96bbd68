-- The values of a label for an item card: the item, its weight per unit and its newest central selling prices.
-- A double quote in the name becomes a blank, so a label's quoted text field is not closed early.
CREATE OR REPLACE FUNCTION sp_InformacjeDlaEtykietyIndeksu(p_UID text)
RETURNS TABLE ("WK" smallint, "Indeks" text, "KodKreskowy" text, "KodKreskowyOpZb" text, "Nazwa" text, "KWiU" text,
               "JM" text, "VAT" text, "Waga" numeric, "Szerokosc" numeric, "Dlugosc" numeric, "Pojemnosc" numeric,
               "Wysokosc" numeric, "Par1" text, "Par2" text, "Sklad" text, "DataWaznosci" date,
               "CenaZbytuBrutto" numeric, "CenaZbytuNetto" numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT ko.WK, ko.Indeks::text, ko.KodKreskowy::text, ko.KodKreskowyOpZb::text,
           replace(ko.Nazwa::text, '"', ' '), ko.KWiU::text, ko.JM::text, ko.VAT::text,
           CAST(coalesce(ko.JM_sp_przelicznik, 0) / nullif(ko.JM_ilosc, 0) AS numeric(15, 3)),
           ko.Szerokosc::numeric, ko.Dlugosc::numeric, ko.Pojemnosc::numeric, ko.Wysokosc::numeric,
           ko.Par1::text, ko.Par2::text, ko.Sklad::text, NULL::date,
           (SELECT c.CenaZbytuBrutto FROM tblCennik c WHERE c.Indeks = ko.Indeks AND c.WK = ko.WK
              AND c.Typ = 'Centralny' ORDER BY c.WazneOd DESC LIMIT 1),
           (SELECT c.CenaZbytuNetto FROM tblCennik c WHERE c.Indeks = ko.Indeks AND c.WK = ko.WK
              AND c.Typ = 'Centralny' ORDER BY c.WazneOd DESC LIMIT 1)
    FROM tblKartOp ko
    WHERE ko.UID = p_UID;
$$;
