-- A correcting note for its printout: the note, its recipient, the corrected sales document with the display name
-- of its kind, and the party the document was issued for (the client's payer when it has one).
CREATE OR REPLACE FUNCTION rp_Nota(p_ID integer)
RETURNS TABLE (NrKolejny text, DataWystawienia date, TrescPrzed text, TrescPo text, NazwaFirmyON text,
               UlicaON text, MiastoON text, KodON text, NipON text, Typ text, Prefix text, NrDokumentu integer,
               Suffix text, DataSprzedazy date, DataWystawieniaFa date, NazwaFirmyFA text, UlicaFA text,
               MiastoFA text, KodFA text, NipFA text)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT nt.NrKolejny::text, nt.DataWystawienia::date, nt.TrescPrzed::text, nt.TrescPo::text,
           kl.Nazwa_Firmy::text, kl.Ulica::text, kl.Miasto::text, kl.Kod_Pocztowy::text, kl.NIP::text,
           coalesce(nullif(sv.VAR_ValueT, ''), ds.Typ)::text, ds.Prefix::text, ds.NrDokumentu, ds.Suffix::text,
           ds.DataSprzedazy::date, ds.DataWystawienia::date, fa.Nazwa_Firmy::text, fa.Ulica::text, fa.Miasto::text,
           fa.Kod_Pocztowy::text, fa.NIP::text
    FROM tblNoty nt
    JOIN tblKlienci kl ON kl.IDOdbiorcy = nt.IDODbiorcy
    JOIN tblDokSprzedazy ds ON ds.UID = nt.UIDFa
    LEFT JOIN toolSysVars sv ON sv.VAR_Group = 'DokSp' AND sv.VAR_Name = ds.Typ
    LEFT JOIN tblKlienci dk ON dk.IDOdbiorcy = ds.IDOdbiorcy
    LEFT JOIN tblKlienci fa ON fa.IDOdbiorcy = coalesce(dk.IDPlatnika, dk.IDOdbiorcy)
    WHERE nt.ID = p_ID;
$$;
