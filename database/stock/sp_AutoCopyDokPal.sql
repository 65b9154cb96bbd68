-- Takes the whole remaining stock of a rack (or pallet) of the warehouse into an issue document: one line per
-- delivery whose receipt line was put on that rack and which still holds stock, pinned to that delivery, priced at
-- the receipt line's sale price (else its purchase price). What this document already took from the rack is no
-- longer in stock, so running it again adds only what is left.
CREATE OR REPLACE FUNCTION sp_AutoCopyDokPal(p_NrMag integer, p_DokUID text, p_User text, p_Regal text)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DokUID);
    v_poz record;
    v_uid citext;
    v_n integer := 0;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    IF NOT EXISTS (SELECT 1 FROM tslKodyDok k WHERE k.Nr_Mag = v_dok.Nr_Mag AND k.KodDok = v_dok.KodDok
                      AND Fn_KierunekDok(k.Rodzaj) = 'R') THEN
        RAISE EXCEPTION USING ERRCODE = 'KV035', MESSAGE = 'Pobierać z palety lub regału można tylko na rozchód.';
    END IF;
    FOR v_poz IN
        SELECT DISTINCT ON (sb.UID_MainTab) sb.UID_MainTab AS dostawa, sb.WK, sb.Indeks, sb.BO + sb.PR AS stan,
               coalesce(nullif(ds.CenaZbytuNetto, 0), sb.CenaZakupu) AS cena, ds.Regal
          FROM tblDokTrans dt
          JOIN tslKodyDok kd ON kd.Nr_Mag = dt.Nr_Mag AND kd.KodDok = dt.KodDok
          JOIN tblDokTransSzcz ds ON ds.UID_MainTab = dt.UID
          JOIN tblKartStanB sb ON sb.UID_MainTab = ds.WybranaDostawaUID
         WHERE dt.Nr_Mag = v_dok.Nr_Mag AND Fn_KierunekDok(kd.Rodzaj) = 'P' AND sb.BO + sb.PR > 0
           AND ds.Regal = p_Regal
         ORDER BY sb.UID_MainTab
    LOOP
        v_uid := sp_DokMag_DodajPozycje(p_DokUID, v_poz.WK, v_poz.Indeks, v_poz.stan, v_poz.cena, v_poz.dostawa);
        UPDATE tblDokTransSzcz SET Regal = v_poz.Regal WHERE UID = v_uid;
        v_n := v_n + 1;
    END LOOP;
    RETURN v_n;
END;
$$;
