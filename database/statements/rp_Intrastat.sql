-- The positions of the monthly Intrastat declaration: the stock documents of the period in the declared direction
-- (p_Co 1 receipts, otherwise issues) of the warehouse (every warehouse when p_NrMag is empty), whose client is in
-- another country than the warehouse and which carry a transaction code. They are summed by country, delivery terms,
-- transaction, transport, goods code and country of origin; masses are whole kilograms and values whole zloty,
-- summed from the lines' values as the documents state them (after discount, in zloty).
-- Lines of items without a goods code cannot be declared: they come last, with lp 1, so that the printout shows them
-- and the declaration file stops before them. Declared positions have lp 0.
DROP FUNCTION IF EXISTS rp_Intrastat(integer, text, text, text);
CREATE OR REPLACE FUNCTION rp_Intrastat(p_Co integer, p_NrMag text, p_DataOd date, p_DataDo date)
RETURNS TABLE (lp integer, Opis varchar, KodKraju varchar, KodWarunkowDostaw varchar, KodTransakcjiWew varchar,
               KodRodzajuTransportu varchar, KodPCN varchar, K1 varchar, K2 varchar, K3 varchar, K4 varchar,
               K5 varchar, K6 varchar, K7 varchar, K8 varchar, IDKrajuPochTowaru varchar, IloscKg numeric,
               IloscJm numeric, WartoscF numeric, WartoscS numeric, WartoscP numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH linie AS (
        SELECT k.IDKraju::varchar AS kraj, dt.KodWarunkowDostaw::varchar AS warunki,
               dt.KodTransakcjiWewn::varchar AS transakcja, dt.KodRodzajuTransportu::varchar AS transport,
               nullif(btrim(ko.KodPCN), '')::varchar AS pcn, ko.IDKrajuPochTowaru::varchar AS pochodzenie,
               ko.Nazwa::varchar AS nazwa, pcn.Nazwa::varchar AS pcn_nazwa, coalesce(pcn.IloscWJm, false) AS w_jm,
               abs(ds.IloscBrutto) * ds.WskaznikZmiany AS ilosc,
               CASE WHEN lower(ko.JM) = 'kg' THEN 1
                    WHEN coalesce(ko.JM_ilosc, 0) = 0 THEN 0
                    ELSE coalesce(ko.JM_sp_przelicznik, 0) / ko.JM_ilosc END AS kg_jm,
               ds.WskaznikZmiany * Fn_Zest_WartoscLinii(abs(ds.IloscBrutto), ds.Cena, ds.UpustProcent,
                                                        Fn_Zest_KursDokumentu(dt.Waluta, dt.Kurs,
                                                                              (SELECT Fn_WalutaKrajowa())))
                   AS wartosc
          FROM tblDokTrans dt
          JOIN tslKodyDok kd ON kd.Nr_Mag = dt.Nr_Mag AND kd.KodDok = dt.KodDok
          JOIN tslMagazyn m ON m.Nr_Mag = dt.Nr_Mag
          JOIN tblKlienci k ON k.IDOdbiorcy = dt.IDOdbiorcy
          JOIN tblDokTransSzcz ds ON ds.UID_MainTab = dt.UID
          JOIN tblKartOp ko ON ko.WK = ds.WK AND ko.Indeks = ds.Indeks
          LEFT JOIN fksKodPCN pcn ON pcn.Kod = ko.KodPCN
         WHERE (nullif(btrim(p_NrMag), '') IS NULL OR dt.Nr_Mag = nullif(btrim(p_NrMag), '')::smallint)
           AND dt.Data_wystawienia::date BETWEEN p_DataOd AND p_DataDo
           AND Fn_KierunekDok(kd.Rodzaj) = CASE WHEN p_Co = 1 THEN 'P' ELSE 'R' END
           AND coalesce(btrim(dt.KodTransakcjiWewn), '') <> ''
           AND coalesce(btrim(k.IDKraju), '') NOT IN ('', btrim(m.IDKraju))
    ), pozycje AS (
        SELECT 0 AS lp, max(pcn_nazwa)::varchar AS opis, kraj, warunki, transakcja, transport, pcn, pochodzenie,
               round(sum(ilosc * kg_jm), 0) AS kg,
               round(sum(CASE WHEN w_jm THEN ilosc ELSE 0 END), 0) AS jm,
               round(sum(wartosc), 0) AS wart
          FROM linie WHERE pcn IS NOT NULL
         GROUP BY kraj, warunki, transakcja, transport, pcn, pochodzenie
        UNION ALL
        SELECT 1, nazwa, kraj, warunki, transakcja, transport, NULL, pochodzenie,
               round(sum(ilosc * kg_jm), 0), 0, round(sum(wartosc), 0)
          FROM linie WHERE pcn IS NULL
         GROUP BY nazwa, kraj, warunki, transakcja, transport, pochodzenie
    )
    SELECT p.lp, p.opis, p.kraj, p.warunki, p.transakcja, p.transport, p.pcn,
           substr(p.pcn, 1, 1)::varchar, substr(p.pcn, 2, 1)::varchar, substr(p.pcn, 3, 1)::varchar,
           substr(p.pcn, 4, 1)::varchar, substr(p.pcn, 5, 1)::varchar, substr(p.pcn, 6, 1)::varchar,
           substr(p.pcn, 7, 1)::varchar, substr(p.pcn, 8, 1)::varchar, p.pochodzenie,
           p.kg, p.jm, p.wart, p.wart, p.wart
      FROM pozycje p
     ORDER BY p.lp, p.pcn, p.kraj, p.transakcja, p.warunki, p.transport, p.pochodzenie, p.opis;
$$;
