-- Applies a client's declared discounts to a sales document: the discounts granted on it are replaced by the given
-- ones (ids, percents and amounts, one element each), and every line of its stock documents gets their summed
-- percent as its discount. A discount id of 0 is not stored. Discounts summing over 100 % are refused. Refused for a
-- login without full rights.
CREATE OR REPLACE FUNCTION sp_ZastosujUpustyKlientaSzcz(p_UID text, p_IDOdbiorcy integer, p_IDUpustu integer[],
                                                        p_Procent numeric[], p_Kwota numeric[])
RETURNS numeric
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_suma numeric;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_DokSprzedazy');
    IF coalesce(array_length(p_IDUpustu, 1), 0) <> coalesce(array_length(p_Procent, 1), 0)
       OR coalesce(array_length(p_IDUpustu, 1), 0) <> coalesce(array_length(p_Kwota, 1), 0) THEN
        RAISE EXCEPTION USING ERRCODE = '22023', MESSAGE = 'Niezgodna liczba upustów, procentów i kwot.';
    END IF;
    DELETE FROM tslUdzieloneUpusty WHERE UIDDokSprzedazy = p_UID::citext;
    INSERT INTO tslUdzieloneUpusty (UIDDokSprzedazy, IDOdbiorcy, IDUpustu, ProcentUpustu, KwotaUpustu)
    SELECT p_UID, p_IDOdbiorcy, u.id, round(u.p, 2), round(u.k, 4)
      FROM unnest(p_IDUpustu, p_Procent, p_Kwota) AS u(id, p, k)
     WHERE u.id <> 0;
    SELECT coalesce(sum(ProcentUpustu), 0) INTO v_suma FROM tslUdzieloneUpusty WHERE UIDDokSprzedazy = p_UID::citext;
    -- More than the whole price off would turn the sale into a payment to the client.
    IF v_suma > 100 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV335',
            MESSAGE = format('Upusty razem (%s%%) przekraczają 100%% ceny. Nic nie zostało zmienione.',
                             replace(to_char(v_suma, 'FM99999999990.00'), '.', ','));
    END IF;
    UPDATE tblDokTransSzcz s SET UpustProcent = v_suma
      FROM tblDokTrans h WHERE h.UID = s.UID_MainTab AND h.UID_DokSprzedazy = p_UID::citext;
    RETURN v_suma;
END;
$$;
