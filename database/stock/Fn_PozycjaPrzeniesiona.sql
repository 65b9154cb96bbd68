-- Whether an update of a line only carries it along with its item recoded or its document re-keyed (the foreign keys
-- cascade such changes, and the old item or document no longer exists): its stock, deliveries and allocations stay
-- as they are and follow by themselves, so there is nothing to book and nothing to guard.
CREATE OR REPLACE FUNCTION Fn_PozycjaPrzeniesiona(o tblDokTransSzcz, n tblDokTransSzcz)
RETURNS boolean
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (o.UID, o.IloscBrutto, o.WskaznikZmiany, o.WybranaDostawaUID, o.Cena, o.CenaZakupu, o.NrPartiiWpr,
            o.TerminPrzydDoSpoz, o.NrZezwSanepidu, o.IDKrajuPochTowaru)
           IS NOT DISTINCT FROM
           (n.UID, n.IloscBrutto, n.WskaznikZmiany, n.WybranaDostawaUID, n.Cena, n.CenaZakupu, n.NrPartiiWpr,
            n.TerminPrzydDoSpoz, n.NrZezwSanepidu, n.IDKrajuPochTowaru)
       AND ((o.WK, o.Indeks::text) IS NOT DISTINCT FROM (n.WK, n.Indeks::text)
            OR NOT EXISTS (SELECT 1 FROM tblKartOp k WHERE k.WK = o.WK AND k.Indeks = o.Indeks))
       AND (o.UID_MainTab::text = n.UID_MainTab::text
            OR NOT EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID = o.UID_MainTab));
$$;
