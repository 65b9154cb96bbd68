-- The client's portfolio of open customer orders in warehouse p_NrMag (waiting, in progress or in production): per
-- order its date, the date it is due to be realised and the net value still to be realised (quantity ordered less
-- realised, valued as the invoice issued from it will value it: Fn_Zest_WartoscLinii).
CREATE OR REPLACE FUNCTION an_ZamowieniaOdbiorcy(p_NrMag integer, p_IDOdbiorcy integer)
RETURNS TABLE (Nr varchar, Data timestamp, DataReal timestamp, SumaZamowien numeric, WalutaZamowien varchar)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce(nullif(trim(z.NrZamKlienta), ''), z.Nr::text)::varchar, z.Data,
           z.Data + make_interval(days => z.TerminRealizacji),
           coalesce((SELECT sum(Fn_Zest_WartoscLinii(greatest(s.IloscZamawiana - coalesce(s.IloscZrealizowana, 0), 0),
                                                     s.CenaZbytuNetto, s.UpustProcent, 1))
                       FROM tblZamowieniaSzcz s WHERE s.MainUID = z.UID), 0),
           coalesce(nullif(trim(z.Waluta), ''), Fn_WalutaKrajowa())::varchar
      FROM tblZamowienia z
     WHERE z.Dok_NrMag = p_NrMag AND z.IDOdbiorcy = p_IDOdbiorcy AND z.Status IN (1, 2, 5)
     ORDER BY z.Data, z.Nr;
$$;
