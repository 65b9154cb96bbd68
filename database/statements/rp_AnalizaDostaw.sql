-- Deliveries of a warehouse from their suppliers and what became of them: delivered quantity and value at the
-- purchase price, the sales that took goods from each delivery (one row per invoice line, valued as the invoice
-- states it, in proportion to the quantity taken from this delivery), the margin over the purchase cost, and the
-- stock left. A delivery without sales gives one row with empty invoice columns. p_DataOd, p_DataDo (NULL: open)
-- bound the deliveries' dates. Movements count by their document's direction, not by their sign: what a receipt (or
-- its correction) moved is delivered, what an invoice's issue moved is sold, so a sales correction's return lowers
-- the sales and is no delivery.
CREATE OR REPLACE FUNCTION rp_AnalizaDostaw(p_Co integer, p_NrMag integer, p_WK integer, p_IDDostawcy integer,
    p_DataOd timestamp, p_DataDo timestamp, p_As integer, p_Indeks text, p_UID text)
RETURNS TABLE (IDDostawcy integer, Nazwa_Firmy varchar, KodMiasto varchar, Ulica varchar, NIP varchar, WK integer,
               Indeks varchar, Nazwa varchar, Jm varchar, DataDostawy timestamp, UID_Dostawy varchar,
               CenaZakupu numeric, IloscZakupu numeric, WartoscZakupu numeric, IloscSprzedazy numeric,
               WartoscSprzedazy numeric, SrCenaSprzedazy numeric, Marza numeric, MarzaP numeric, Stan numeric,
               NrFaktury varchar, Typ varchar, DataWystawienia timestamp, DataSprzedazy timestamp,
               IDOdbiorcy integer, ILoscSprz numeric, WartoscSprz numeric, CenaSprz numeric, MarzaSprz numeric,
               MarzaPSprz numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
-- Planned for each call with its own values: a plan made once for every filter takes the deliveries for a row or
-- two and meets every sale with every allocation row again by nested loops, the square of a year's movements.
SET plan_cache_mode = force_custom_plan
AS $$
#variable_conflict use_column
BEGIN
    PERFORM Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    RETURN QUERY
    WITH b AS (
        SELECT b.*, h.IDOdbiorcy AS dostawca
          FROM tblKartStanB b
          LEFT JOIN tblDokTransSzcz s ON s.UID = b.UID_MainTab
          LEFT JOIN tblDokTrans h ON h.UID = s.UID_MainTab
          JOIN tblKartOp ko ON ko.WK = b.WK AND ko.Indeks = b.Indeks
         WHERE (b.Nr_Mag = p_NrMag AND (b.Nr_Mag IS NULL OR b.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika()))))
           AND (p_WK IS NULL OR b.WK = p_WK)
           AND (p_IDDostawcy IS NULL OR h.IDOdbiorcy = p_IDDostawcy)
           AND (p_DataOd IS NULL OR b.Data_wystawienia >= p_DataOd::date)
           AND (p_DataDo IS NULL OR b.Data_wystawienia < p_DataDo::date + 1)
           AND (p_As IS NULL OR ko.Asortyment = p_As)
           AND (coalesce(p_Indeks, '') = '' OR b.Indeks = p_Indeks::citext)
           AND (coalesce(p_UID, '') = '' OR b.UID_MainTab = p_UID::citext)
    ),
    ruch AS (SELECT m.* FROM tblDokTransSzczDostawy m WHERE m.UID_Dostawy IN (SELECT b.UID_MainTab FROM b)),
    dost AS (
        SELECT r.UID_Dostawy, sum(r.Ilosc) AS il FROM ruch r WHERE NOT r.Rozchod GROUP BY r.UID_Dostawy
    ),
    -- The days of the invoices that took goods from the deliveries: the sales lines are valued over those days
    -- only, and not over every invoice the warehouse ever issued. A document's lines are valued together, so the
    -- days' documents come whole and each line's value is what it is over any longer period.
    okres AS (
        SELECT min(x.DataWystawienia) AS od, max(x.DataWystawienia) AS az
          FROM ruch r
          JOIN tblDokTransSzcz s ON s.UID = r.UID_Linii
          JOIN tblDokTrans h ON h.UID = s.UID_MainTab
          JOIN tblDokSprzedazy x ON x.UID = h.UID_DokSprzedazy
         WHERE r.Rozchod
    ),
    -- The invoice lines that took goods from the deliveries, valued as their invoices state them.
    linie AS (
        SELECT p.* FROM okres CROSS JOIN LATERAL Fn_Zest_PozycjeSprzedazy(0, okres.od, okres.az, 0, p_NrMag, NULL,
                 NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL) p
         WHERE p.LiniaUID IN (SELECT r.UID_Linii FROM ruch r WHERE r.Rozchod)
    ),
    sp AS (
        SELECT r.UID_Dostawy, l.NrFaktury, l.Typ, l.DataWystawienia, l.DataSprzedazy, l.IDOdbiorcy,
               -r.Ilosc AS il,
               CASE WHEN l.Ilosc = 0 THEN 0 ELSE round(l.WartNetto * (-r.Ilosc) / l.Ilosc, 2) END AS wart,
               round(-r.Ilosc * r.CenaZakupu, 2) AS koszt
          FROM ruch r JOIN linie l ON l.LiniaUID = r.UID_Linii
         WHERE r.Rozchod
    ),
    sumy AS (
        SELECT sp.UID_Dostawy, sum(sp.il) AS il, sum(sp.wart) AS wart, sum(sp.koszt) AS koszt
          FROM sp GROUP BY sp.UID_Dostawy
    )
    SELECT b.dostawca, coalesce(k.Nazwa_Firmy, '')::varchar,
           (coalesce(k.Kod_Pocztowy, '') || ' ' || coalesce(k.Miasto, ''))::varchar, coalesce(k.Ulica, '')::varchar,
           coalesce(k.NIP, '')::varchar, b.WK::integer, b.Indeks::varchar, ko.Nazwa::varchar, ko.JM::varchar,
           b.Data_wystawienia, b.UID_MainTab::varchar, b.CenaZakupu, coalesce(dost.il, 0),
           round(coalesce(dost.il, 0) * b.CenaZakupu, 2), coalesce(su.il, 0), coalesce(su.wart, 0),
           CASE WHEN coalesce(su.il, 0) = 0 THEN 0 ELSE round(su.wart / su.il, 2) END,
           coalesce(su.wart - su.koszt, 0),
           CASE WHEN coalesce(su.koszt, 0) = 0 THEN 0 ELSE Fn_ZaokrParzyste((su.wart - su.koszt) * 100 / su.koszt, 2) END,
           b.BO + b.PR,
           sp.NrFaktury, sp.Typ, sp.DataWystawienia, sp.DataSprzedazy, sp.IDOdbiorcy, sp.il, sp.wart,
           CASE WHEN coalesce(sp.il, 0) = 0 THEN NULL ELSE round(sp.wart / sp.il, 2) END, sp.wart - sp.koszt,
           CASE WHEN coalesce(sp.koszt, 0) = 0 THEN NULL ELSE Fn_ZaokrParzyste((sp.wart - sp.koszt) * 100 / sp.koszt, 2) END
      FROM b
      JOIN tblKartOp ko ON ko.WK = b.WK AND ko.Indeks = b.Indeks
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = b.dostawca
      LEFT JOIN dost ON dost.UID_Dostawy = b.UID_MainTab
      LEFT JOIN sumy su ON su.UID_Dostawy = b.UID_MainTab
      LEFT JOIN sp ON sp.UID_Dostawy = b.UID_MainTab AND coalesce(p_Co, 1) <> 0
     ORDER BY b.dostawca NULLS FIRST, b.WK, b.Indeks::text COLLATE "C", b.Data_wystawienia, b.ID,
              sp.DataWystawienia, sp.NrFaktury::text COLLATE "C";
END;
$$;
