-- The engine's lock for a routine or a save that runs with the login's rights and queues its writers: it names the
-- kind of work and what it works on (a warehouse, a text such as an item or an order number), and the engine works
-- out the key from them (a row of toolZamkiSilnika, which no login may lock itself) and takes it only for a login
-- that may do that work, in a warehouse of its own. No login can thus hold the key of work it may not do, nor hold
-- any beyond its transaction. A wait ends after the session's lock_timeout with the refusal naming what the other
-- save changes (sp_ZamekZajety); with p_Czekaj false the key is taken only when it is free, false at once otherwise.
CREATE OR REPLACE FUNCTION sp_ZamekZapisu(p_Rodzaj text, p_NrMag integer, p_Klucz text, p_Czekaj boolean)
RETURNS boolean
LANGUAGE plpgsql
SECURITY DEFINER
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    r record;
    v_klucz bigint;
BEGIN
    -- Each kind: the high bits of its keys, the tables its work writes, whether the work is a warehouse's, whether
    -- its key is the warehouse's (an order imported is one for every warehouse), and what the save that waited too
    -- long is told the other one changes (%1$s the warehouse, %2$s the text).
    SELECT k.Znacznik, k.Tabele, k.WgMagazynu, k.KluczMagazynu, k.Co INTO r
      FROM (VALUES
          ('SprzedazSzybka', x'4B51', ARRAY['tblDokTrans', 'tblDokTransSzcz', 'tblDokSprzedazy'], true, true,
           'tę sprzedaż'),
          ('WplatyFK', x'4B46', ARRAY['tblWplaty', 'tblWplatySzcz'], true, true,
           'zapłaty magazynu %1$s z pliku programu księgowego'),
          ('TransmisjaFK', x'4B58',
           ARRAY['tblTransmisjaFK_Wybor', 'tblTransmisjaFK_D', 'tblTransmisjaFK_R', 'tblTransmisjaFK_Z',
                 'tblTransmisjaFK_K', 'tblTransmisjaFK_W'], true, true,
           'transmisję dokumentów magazynu %1$s'),
          ('TransmisjaFKWyc', x'4B59',
           ARRAY['tblTransmisjaFK_Wybor', 'tblTransmisjaFK_WycD', 'tblTransmisjaFK_WycK', 'tblTransmisjaFK_Wyk'], true,
           true, 'transmisję zapłat magazynu %1$s'),
          ('ZamowienieWlasne', x'4B5A', ARRAY['tblZamowieniaWlasneSzcz'], true, true,
           'zamówienia własne magazynu %1$s'),
          ('ImportZamowienia', x'4B49', ARRAY['tblZamowienia'], true, false, 'zamówienie %2$s'),
          ('Cennik', x'4B43', ARRAY['tblCennik'], false, false, 'cennik towaru %2$s'),
          ('Indeks', x'4B4B', ARRAY['tblKartOp'], false, false, 'indeks %2$s'),
          ('Paleta', x'4B50', ARRAY['tblEtykietaPaletyLog'], false, false, 'paletę nr %2$s')
      ) AS k(Rodzaj, Znacznik, Tabele, WgMagazynu, KluczMagazynu, Co)
     WHERE k.Rodzaj = p_Rodzaj;
    -- Work of no kind is no login's: refused as a write of a table no window writes.
    PERFORM sp_PrawoZapisu(VARIADIC coalesce(r.Tabele, ARRAY['']));
    IF r.Znacznik IS NULL THEN
        RAISE EXCEPTION USING ERRCODE = '22023',
            MESSAGE = format('Nie ma zamka zapisu rodzaju "%s".', left(coalesce(p_Rodzaj, ''), 40));
    END IF;
    IF r.WgMagazynu THEN
        IF NOT EXISTS (SELECT 1 FROM public.tslMagazyn m WHERE m.Nr_Mag = p_NrMag) THEN
            RAISE EXCEPTION USING ERRCODE = 'KV420',
                MESSAGE = format('Nie ma magazynu nr %s.', coalesce(p_NrMag::text, ''));
        END IF;
        PERFORM sp_MagazynUzytkownika(p_NrMag);
    END IF;
    -- The text names what is worked on (a sale, an order number); without one, the warehouse does. A warehouse's key
    -- carries the warehouse in bits of its own, between the kind's and the text's, so no text a caller gives can
    -- stand for another warehouse's key, not even one whose hash meets it.
    v_klucz := (r.Znacznik::bigint << 48)
               | CASE WHEN r.KluczMagazynu THEN (p_NrMag::bigint & x'FFFF'::bigint) << 32 ELSE 0 END
               | (hashtext(coalesce(p_Klucz, '/' || p_NrMag, ''))::bigint & x'FFFFFFFF'::bigint);
    IF NOT coalesce(p_Czekaj, true) THEN
        RETURN sp_ProbujZamek(v_klucz);
    END IF;
    IF NOT sp_ZajmijZamki(ARRAY[v_klucz], false) THEN
        PERFORM sp_ZamekZajety(format(r.Co, p_NrMag, left(coalesce(p_Klucz, ''), 60)));
    END IF;
    RETURN true;
END;
$$;

ALTER FUNCTION sp_ZamekZapisu(text, integer, text, boolean) OWNER TO kalvero_silnik;
REVOKE ALL ON FUNCTION sp_ZamekZapisu(text, integer, text, boolean) FROM PUBLIC;
-- The routines that run with the login's rights and the program's saves take their locks through it; it checks the
-- login's rights and warehouse itself.
GRANT EXECUTE ON FUNCTION sp_ZamekZapisu(text, integer, text, boolean) TO kalvero_uzytkownicy;
