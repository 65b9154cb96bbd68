-- "Stany magazynowe": every delivery in stock at the end of a day. Layout code: 1 and 3 without assortment groups,
-- 2 and 3 ordered by name, otherwise by code. A client, region or order keeps the deliveries whose receipt came
-- from that client, a client of that region or under that order.
CREATE OR REPLACE FUNCTION rp_StanWartI(p_WData date, p_NrMag integer, p_WK integer, p_As integer, p_Co integer,
    p_Grupy bigint, p_Jak integer, p_MaskaMag text, p_MaskaNazwa text, p_IDOdbiorcy integer, p_Zlecenie text,
    p_Region text)
RETURNS TABLE (NazwaAS varchar, Indeks citext, WK smallint, Nr_Mag smallint, Nazwa varchar, Jm varchar,
               CenaZak numeric, NrPartii varchar, IDKrajuPochTowaru varchar, IloscKoniec numeric,
               IloscKGKoniec numeric, WartZakK numeric, DataDostawy date, TerminPrzydDoSpoz date, NazwaK varchar,
               Precyzja integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_WData);
    SELECT CASE WHEN p_Co IN (1, 3) THEN ''::varchar ELSE s.NazwaAS END, s.Indeks, s.WK, s.Nr_Mag, s.Nazwa, s.Jm,
           s.CenaZak, s.NrPartii, s.IDKrajuPochTowaru, s.Ilosc, s.IloscKg, s.Wartosc, s.DataDostawy,
           s.TerminWaznosci, ''::varchar, s.Precyzja
      FROM Fn_Zest_StanDostaw(p_WData, p_NrMag, p_WK, p_As, p_Grupy, p_MaskaMag) s
     WHERE (coalesce(p_MaskaNazwa, '') = '' OR s.Nazwa ILIKE p_MaskaNazwa)
       -- The receipt's document is looked up only when one of its filters is given.
       AND (p_IDOdbiorcy IS NULL AND coalesce(p_Zlecenie, '') = '' AND coalesce(p_Region, '') = ''
            OR EXISTS (SELECT 1 FROM tblDokTransSzcz l
                         JOIN tblDokTrans h ON h.UID = l.UID_MainTab
                         LEFT JOIN tblKlienci c ON c.IDOdbiorcy = h.IDOdbiorcy
                        WHERE l.UID = s.UID_Dostawy
                          AND (p_IDOdbiorcy IS NULL OR h.IDOdbiorcy = p_IDOdbiorcy)
                          AND (coalesce(p_Zlecenie, '') = '' OR h.Zamowienie = p_Zlecenie)
                          AND (coalesce(p_Region, '') = '' OR c.Region = p_Region)))
     -- The codes in the order of their case-folded text, folded once per row rather than at every comparison.
     ORDER BY CASE WHEN p_Co IN (1, 3) THEN '' ELSE s.NazwaAS END,
              CASE WHEN p_Co IN (2, 3) THEN s.Nazwa ELSE '' END, lower(s.Indeks::text), s.WK, s.Nr_Mag,
              s.DataDostawy, s.UID_Dostawy::text COLLATE "C";
$$;
