-- Chooses the payments of a warehouse to send to the accounting program: the lines of its payments against sales
-- documents (kind S) and of the payments of its purchase register (kind Z) up to the cut-off date, not yet sent.
-- Each line is posted once per payment rule of its kind (account and side); the rows of both files are kept as
-- the warehouse's last payment selection. Nothing to send raises.
CREATE OR REPLACE FUNCTION tr_TransmisjaFK_Wyc(p_DataDo timestamp, p_NrMag smallint, p_Sciezka varchar,
                                               p_PKs varchar, p_PKontr varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblTransmisjaFK_Wybor', 'tblTransmisjaFK_WycD', 'tblTransmisjaFK_WycK', 'tblTransmisjaFK_Wyk');
    PERFORM Fn_SprawdzDate(p_DataDo);
    IF p_DataDo IS NULL OR p_NrMag IS NULL THEN
        RAISE EXCEPTION 'Brak danych do transmisji' USING ERRCODE = 'P0001';
    END IF;
    -- One new payment transfer of a warehouse at a time, until the caller's transaction ends.
    IF NOT sp_ZamekZapisu('TransmisjaFKWyc', p_NrMag, NULL, false) THEN
        RAISE EXCEPTION 'Transmisja zapłat tego magazynu jest właśnie wykonywana' USING ERRCODE = 'KV057';
    END IF;
    DELETE FROM tblTransmisjaFK_Wybor WHERE NrMag = p_NrMag AND Rodzaj IN ('S', 'Z');
    DELETE FROM tblTransmisjaFK_WycD WHERE NrMag = p_NrMag;
    DELETE FROM tblTransmisjaFK_WycK WHERE NrMag = p_NrMag;

    INSERT INTO tblTransmisjaFK_Wybor (NrMag, Rodzaj, UIDDok)
    SELECT p_NrMag, 'S', s.UID
      FROM tblWplaty w JOIN tblWplatySzcz s ON s.UID_MainTab = w.UID
     WHERE w.NrMag = p_NrMag AND w.Data < p_DataDo::date + 1 AND s.TransmisjaFK IS NULL
    UNION ALL
    SELECT p_NrMag, 'Z', p.UID
      FROM tblRejZakupu r JOIN tblRejZakupuWplaty p ON p.MainUID = r.UID
     WHERE r.NrMag = p_NrMag AND p.DataWplaty < p_DataDo::date + 1 AND p.TransmisjaFK IS NULL;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Brak danych do transmisji' USING ERRCODE = 'P0001';
    END IF;

    INSERT INTO tblTransmisjaFK_WycD
    WITH pl AS (
        SELECT 'S'::varchar AS zs, s.UID, w.Nr AS nrwyc, w.Data AS datawyc,
               coalesce(d.Prefix, '') || '/' || d.NrDokumentu::text || '/' || coalesce(d.Suffix, '') AS nrfakt,
               d.Typ, d.DataWystawienia, d.TerminZaplaty, s.Zaplacono AS kwota, d.IDOdbiorcy,
               coalesce(k.IDPlatnika, d.IDOdbiorcy) AS idpl
          FROM tblTransmisjaFK_Wybor x
          JOIN tblWplatySzcz s ON s.UID = x.UIDDok
          JOIN tblWplaty w ON w.UID = s.UID_MainTab
          JOIN tblDokSprzedazy d ON d.UID = s.UID_DokSprzedazy
          LEFT JOIN tblKlienci k ON k.IDOdbiorcy = d.IDOdbiorcy
         WHERE x.NrMag = p_NrMag AND x.Rodzaj = 'S'
        UNION ALL
        SELECT 'Z', p.UID, p.NrWyc, p.DataWplaty, r.NrFaktury, r.Typ, r.DataWystawienia,
               r.DataWystawienia + r.TerminDni * interval '1 day', p.Kwota, r.IDOdbiorcy,
               coalesce(k.IDPlatnika, r.IDOdbiorcy)
          FROM tblTransmisjaFK_Wybor x
          JOIN tblRejZakupuWplaty p ON p.UID = x.UIDDok
          JOIN tblRejZakupu r ON r.UID = p.MainUID
          LEFT JOIN tblKlienci k ON k.IDOdbiorcy = r.IDOdbiorcy
         WHERE x.NrMag = p_NrMag AND x.Rodzaj = 'Z'
    )
    SELECT p_NrMag, row_number() OVER (ORDER BY pl.datawyc, pl.nrwyc, pl.zs, pl.nrfakt, pl.UID, a.ID, a.UID)::integer,
           pl.zs, a.Konto, a.Strona, pl.nrwyc, pl.datawyc, pl.nrfakt, pl.Typ, pl.DataWystawienia, pl.TerminZaplaty,
           pl.kwota, pl.IDOdbiorcy::text, pl.idpl::text, k.Nazwa_Firmy
      FROM pl
      JOIN tblTransmisjaFK_Wyc a ON a.NrMag = p_NrMag AND a.Typ = pl.zs
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = pl.idpl;

    INSERT INTO tblTransmisjaFK_WycK
    SELECT p_NrMag, row_number() OVER (ORDER BY c.o, c.p)::integer, c.o::text, c.p::text, coalesce(k.NIP, ''),
           coalesce(k.REGON, ''), k.Nazwa_Firmy, k.Kod_Pocztowy, k.Miasto, k.Ulica
      FROM (SELECT DISTINCT SOdbiorcy::integer AS o, SPlatnika::integer AS p FROM tblTransmisjaFK_WycD
             WHERE NrMag = p_NrMag) c
      LEFT JOIN tblKlienci k ON k.IDOdbiorcy = c.p;

    INSERT INTO tblTransmisjaFK_Wyk (Nr_mag, Typ, DataDo, Sciezka, Pliki)
    VALUES (p_NrMag, 'W', p_DataDo, p_Sciezka, left(concat_ws(';', trim(p_PKs), trim(p_PKontr)), 300));
END;
$$;
