-- The reading sheet of delivery routes: the clients of each route (NULL: every route) in their order on it, with
-- their standing items whose state is kept, the auxiliary number and the last state read with its date.
CREATE OR REPLACE FUNCTION wi_IndeksyStaleWGTrasy(p_IDTrasy integer)
RETURNS TABLE (NazwaTrasy varchar, IDODbiorcy integer, NrNaTrasie integer, Nazwa_Firmy varchar, Ulica varchar,
               Miasto varchar, NumerPom varchar, Nazwa varchar, Stan numeric, DataStanu date)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (t.Nr::text || ' - ' || coalesce(t.Nazwa, ''))::varchar, kl.IDOdbiorcy, kl.NrNaTrasie,
           kl.Nazwa_Firmy::varchar, coalesce(kl.Ulica, '')::varchar, coalesce(kl.Miasto, '')::varchar,
           coalesce(s.NumerPom, '')::varchar, coalesce(o.Nazwa, '')::varchar, s.Stan, s.DataStanu::date
      FROM tblKlienci kl
      JOIN tslTrasy t ON t.Nr = kl.Trasa
      JOIN tblKlienciStaleIndeksy s ON s.IDOdbiorcy = kl.IDOdbiorcy AND s.ProwadziStan
      LEFT JOIN tblKartOp o ON o.WK = s.WK AND o.Indeks = s.Indeks
     WHERE p_IDTrasy IS NULL OR kl.Trasa = p_IDTrasy
     ORDER BY t.Nr, kl.NrNaTrasie NULLS LAST, kl.IDOdbiorcy, s.NumerPom, s.UID;
$$;
