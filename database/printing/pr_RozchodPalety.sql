-- Issues packages from a labelled pallet: at most what is left on it (its packages less the registrations that
-- name it). Returns the pallet's series, the packages issued, their net mass and the item's barcode. The pallet's
-- row is locked, so two users issuing from one pallet queue and never take more than it holds.
CREATE OR REPLACE FUNCTION pr_RozchodPalety(p_NrPal bigint, p_IloscOpakWyd integer)
RETURNS TABLE (NrSer char(6), Wydano integer, Waga numeric(18, 2), EAN char(13))
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    pal tblEtykietaPaletyLog;
    zostalo integer;
BEGIN
    IF p_IloscOpakWyd IS NULL OR p_IloscOpakWyd < 1 OR p_IloscOpakWyd > 255 THEN
        RAISE EXCEPTION 'Ilość opakowań musi być liczbą od 1 do 255' USING ERRCODE = 'P0001';
    END IF;
    SELECT * INTO pal FROM tblEtykietaPaletyLog l WHERE l.NrPalety = p_NrPal AND l.EAN IS NULL FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Paleta nr % nie została zarejestrowana', p_NrPal USING ERRCODE = 'P0001';
    END IF;
    SELECT coalesce(pal.IloscOpakowan, 0) - coalesce(sum(r.IloscOpakowan), 0) INTO zostalo
    FROM tblEtykietaPaletyLog r WHERE r.NrPaletyZrodla = pal.NrPalety;
    IF zostalo <= 0 THEN
        RAISE EXCEPTION 'Na palecie nr % nie ma już opakowań', p_NrPal USING ERRCODE = 'P0001';
    END IF;
    Wydano := least(zostalo, p_IloscOpakWyd);
    NrSer := coalesce(nullif(left((SELECT s.NrPartiiWpr FROM tblDokTransSzcz s WHERE s.UID = pal.UID_DokTransSzcz),
                                  6), ''),
                      lpad((pal.NrPalety % 1000000)::text, 6, '0'));
    Waga := CASE WHEN coalesce(pal.IloscOpakowan, 0) > 0 AND pal.Waga IS NOT NULL
                 THEN round(pal.Waga * Wydano / pal.IloscOpakowan, 2) END;
    EAN := (SELECT left(k.KodKreskowy, 13) FROM tblDokTransSzcz s JOIN tblKartOp k ON k.WK = s.WK AND k.Indeks = s.Indeks
            WHERE s.UID = pal.UID_DokTransSzcz);
    RETURN NEXT;
END;
$$;
