-- The invoice lines of items delivered in a period (by the invoices' delivery date) in a warehouse (0 or NULL: every
-- warehouse the login may see), per client: the stock document that issued them and the batch of the delivery they
-- came from. An item code, an assortment group (with its subgroups when asked) and a batch number narrow the lines.
-- The invoice's kind is given by the name the sales windows show.
CREATE OR REPLACE FUNCTION wi_WykazPozycji_Fakt(p_NrMag integer, p_DataOd timestamp, p_DataDo timestamp,
                                                p_Asortyment integer, p_Indeks text, p_AsortPodgrupy boolean,
                                                p_NrPartii text)
RETURNS TABLE (IDOdbiorcy integer, Nazwa_Firmy varchar, Ulica varchar, Miasto varchar, NIP varchar, Typ varchar,
               NrFaktury varchar, DataDostawy timestamp, KodDok smallint, NrDokMag integer, WK smallint,
               Indeks citext, Nazwa varchar, Ilosc numeric, Jm varchar, NrPartii varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    SELECT d.IDOdbiorcy, k.Nazwa_Firmy::varchar, coalesce(k.Ulica, '')::varchar, coalesce(k.Miasto, '')::varchar,
           coalesce(k.NIP, '')::varchar, Fn_NazwaTypuDokSprz(d.Typ),
           (coalesce(d.Prefix, '') || d.NrDokumentu::text || coalesce(d.Suffix, ''))::varchar, d.DataSprzedazy,
           h.KodDok, h.Nr_dokum, s.WK, s.Indeks, ko.Nazwa, s.WskaznikZmiany * s.IloscBrutto, ko.JM,
           coalesce(b.NrPartii, s.NrPartiiWpr, '')::varchar
      FROM tblDokSprzedazy d
      JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
      JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UID
      JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
      JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
      LEFT JOIN tslAsortyment a ON a.Asortyment = ko.Asortyment
      LEFT JOIN tblKartStanB b ON b.UID_MainTab = s.WybranaDostawaUID
     WHERE ((coalesce(p_NrMag, 0) = 0 OR d.NrMag = p_NrMag) AND (d.NrMag IS NULL OR d.NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika()))))
       AND d.DataSprzedazy >= p_DataOd::date AND d.DataSprzedazy < p_DataDo::date + 1
       AND (coalesce(p_Indeks, '') = '' OR s.Indeks = p_Indeks::citext)
       AND (coalesce(p_NrPartii, '') = '' OR coalesce(b.NrPartii, s.NrPartiiWpr) = p_NrPartii)
       AND (p_Asortyment IS NULL OR ko.Asortyment = p_Asortyment
            OR (coalesce(p_AsortPodgrupy, false)
                AND position(lpad(upper(to_hex(p_Asortyment)), 8, '0') || E'\\' IN coalesce(a.AsortRecPath, '')) > 0))
     ORDER BY k.Nazwa_Firmy, d.IDOdbiorcy, d.DataSprzedazy, d.NrDokumentu, s.Indeks;
$$;
