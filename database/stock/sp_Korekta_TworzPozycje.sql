-- A "winno być" line of a correcting stock document for a corrected line known only by its values (no source
-- line): the item, the client's code, the prices, the discount and the quantities as the picker shows them.
-- The shape without the discount goes, so that a call cannot make a line at the price before the discount.
DROP FUNCTION IF EXISTS sp_Korekta_TworzPozycje(integer, text, text, numeric, numeric, numeric, numeric, numeric, text,
                                                integer);
CREATE OR REPLACE FUNCTION sp_Korekta_TworzPozycje(p_WK integer, p_Indeks text, p_IndeksKlienta text, p_Cena numeric,
                                                   p_CenaBrutto numeric, p_CenaZakupu numeric, p_IloscBrutto numeric,
                                                   p_IloscKlienta numeric, p_DokUID text, p_NrMag integer,
                                                   p_UpustProcent numeric)
RETURNS citext
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DokUID);
    v_uid citext;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    PERFORM Fn_SprawdzLiczbe(p_CenaBrutto, 'Pozycja ' || p_Indeks, 1e15),
            Fn_SprawdzLiczbe(p_CenaZakupu, 'Pozycja ' || p_Indeks, 1e15),
            Fn_SprawdzLiczbe(p_IloscKlienta, 'Pozycja ' || p_Indeks, 1e12),
            Fn_SprawdzLiczbe(p_UpustProcent, 'Pozycja ' || p_Indeks, 1e13);
    IF p_NrMag IS NOT NULL AND p_NrMag <> v_dok.Nr_Mag THEN
        RAISE EXCEPTION USING ERRCODE = 'KV038',
            MESSAGE = format('Pozycja pochodzi z magazynu %s; skoryguj ją dokumentem tego magazynu.', p_NrMag);
    END IF;
    v_uid := sp_DokMag_DodajPozycje(p_DokUID, p_WK, p_Indeks, p_IloscBrutto, p_Cena);
    UPDATE tblDokTransSzcz SET CenaBrutto = coalesce(p_CenaBrutto, CenaBrutto), CenaZakupu = p_CenaZakupu,
                               IndeksKlienta = p_IndeksKlienta, IloscKlienta = p_IloscKlienta,
                               UpustProcent = p_UpustProcent
     WHERE UID = v_uid;
    RETURN v_uid;
END;
$$;
