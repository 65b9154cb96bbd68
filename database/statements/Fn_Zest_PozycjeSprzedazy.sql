-- The sales lines a sales statement covers (Fn_Zest_PozycjeSprzedazySumy asked for lines), with their values taken
-- from the totals their documents state: each document's net and gross of a VAT rate (as sp_DokSprzedazySuma states
-- them) are shared out over that rate's lines in proportion to the lines' values, rounded along the running sum, so
-- that any sum of lines agrees to the grosz with the documents. The cost (WartZakupu) is what the stock engine booked
-- for the line. The filters are typed values: a NULL (or an empty array) does not filter. Ranges come as two arrays of
-- ends (NULL: open end).
-- p_TypD: the date that places a document in the period (0 issue, 1 fiscalisation, 2 delivery);
-- p_Co: 1 all invoices, 2 invoices without receipts, 3 retail receipts only, other all documents.
CREATE OR REPLACE FUNCTION Fn_Zest_PozycjeSprzedazy(
    p_TypD integer, p_DataOd timestamp, p_DataDo timestamp, p_Co integer, p_NrMag integer, p_WK integer,
    p_OdbOd bigint[], p_OdbDo bigint[], p_PlatOd bigint[], p_PlatDo bigint[], p_KodOd bigint[], p_KodDo bigint[],
    p_NIP text, p_Status text, p_Segment text, p_Dostawca integer, p_Akwizytorzy text[], p_Trasa integer,
    p_Region text, p_Grupy bigint, p_Maska text, p_BezMag bigint[])
RETURNS TABLE (UID citext, NrMag smallint, Typ varchar, NrFaktury varchar, DataWystawienia timestamp,
               DataSprzedazy timestamp, TerminZaplaty timestamp, SposobZaplaty varchar, IDOdbiorcy integer,
               IDPlatnika integer, KodDok smallint, LiniaUID citext, WK smallint, Indeks citext, NazwaInd varchar,
               JM varchar, Asortyment integer, VAT varchar, Ilosc numeric, Waga numeric, WartNetto numeric,
               WartBrutto numeric, WartZakupu numeric, WartUpustu numeric, WartPrzed numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT * FROM Fn_Zest_PozycjeSprzedazySumy(p_TypD, p_DataOd, p_DataDo, p_Co, p_NrMag, p_WK, p_OdbOd, p_OdbDo,
        p_PlatOd, p_PlatDo, p_KodOd, p_KodDo, p_NIP, p_Status, p_Segment, p_Dostawca, p_Akwizytorzy, p_Trasa, p_Region,
        p_Grupy, p_Maska, p_BezMag, false);
$$;
