-- The sales documents a register covers: dated in the period by the chosen date (0 issue, 1 fiscalisation,
-- 2 delivery), of one warehouse (NULL: all), of one kind (empty or "WSZYSTKIE": all) and of one register kind
-- (0 all, 1 invoices without advances and intra-EU sales, 2 sales to clients abroad, 3 advances, 4 final invoices
-- that settle advances).
CREATE OR REPLACE FUNCTION Fn_Zest_DokumentyRejestru(p_DataOd timestamp, p_DataDo timestamp, p_NrMag integer,
                                                     p_Typ text, p_Co1 integer, p_TypD integer)
RETURNS SETOF tblDokSprzedazy
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    -- The client's country is read only for the register kinds that ask for it (a CASE branch not taken is not
    -- evaluated): joined, every document of the period looked its client up, a third of the time of the whole
    -- register's bare totals at 5,000 invoices.
    SELECT d.*
      FROM tblDokSprzedazy d
     WHERE CASE coalesce(p_TypD, 0) WHEN 1 THEN d.DataFisk WHEN 2 THEN d.DataSprzedazy ELSE d.DataWystawienia END
               >= p_DataOd::date
       AND CASE coalesce(p_TypD, 0) WHEN 1 THEN d.DataFisk WHEN 2 THEN d.DataSprzedazy ELSE d.DataWystawienia END
               < p_DataDo::date + 1
       AND (p_NrMag IS NULL OR d.NrMag = p_NrMag)
       AND (d.NrMag IS NULL OR d.NrMag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
       AND (coalesce(trim(p_Typ), '') IN ('', 'WSZYSTKIE') OR lower(d.Typ) = lower(trim(p_Typ)))
       AND CASE coalesce(p_Co1, 0)
               WHEN 1 THEN coalesce(d.KwotaZaliczki, 0) = 0
                           AND coalesce((SELECT k.IDKraju FROM tblKlienci k WHERE k.IDOdbiorcy = d.IDOdbiorcy),
                                        'PL') = 'PL'
               WHEN 2 THEN coalesce((SELECT k.IDKraju FROM tblKlienci k WHERE k.IDOdbiorcy = d.IDOdbiorcy),
                                    'PL') <> 'PL'
               WHEN 3 THEN coalesce(d.KwotaZaliczki, 0) <> 0
               WHEN 4 THEN EXISTS (SELECT 1 FROM tblRozliczenieZaliczek z WHERE z.UID_DokSprz = d.UID)
               ELSE true
           END;
$$;
