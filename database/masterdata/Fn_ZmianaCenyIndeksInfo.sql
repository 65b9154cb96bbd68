-- What a standard-price change in a warehouse would touch, as one line for the log: empty when the warehouse has
-- no code p_KodDok of document function 16 or the item does not exist.
CREATE OR REPLACE FUNCTION Fn_ZmianaCenyIndeksInfo(p_NrMag integer, p_KodDok integer, p_WK integer, p_Indeks text)
RETURNS text
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((
        SELECT format('magazyn %s (%s), dokument %s, indeks %s: %s', m.Nr_Mag, m.Nazwa, k.Symbol, ko.Indeks, ko.Nazwa)
          FROM tslKodyDok k
          JOIN tslMagazyn m ON m.Nr_Mag = k.Nr_Mag
          JOIN tblKartOp ko ON ko.WK = p_WK AND ko.Indeks = trim(p_Indeks)::citext
         WHERE k.Nr_Mag = p_NrMag AND k.KodDok = p_KodDok AND k.FnDok = 16), '');
$$;
