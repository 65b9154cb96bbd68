-- Copies the lines of a receipt into another stock document. Into an issue, each line issues the same quantity,
-- taken from the very delivery the receipt line made when both documents are of one warehouse (otherwise the
-- warehouse's issue method chooses); its price is the receipt line's sale price when it has one, else its price.
-- Into a receipt (a clone), each line receives the same quantity at the same prices and discount, with the source
-- delivery's batch number, or with a new one from the warehouse's mask when p_NowyNrPartii is set. Lines are written through the
-- line triggers like any others, so a copy the stock cannot cover is refused whole when the transaction ends.
CREATE OR REPLACE FUNCTION sp_AutoCopyDok(p_NrMag integer, p_ZrodloUID text, p_DokUID text, p_User text,
                                          p_NowyNrPartii integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_dok tblDokTrans := Fn_DokMagDoZmiany(p_DokUID);
    v_kier char(1);
    v_zrodlo record;
    v_poz record;
    v_uid citext;
    v_n integer := 0;
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz');
    IF p_ZrodloUID::citext = p_DokUID::citext THEN
        RAISE EXCEPTION USING ERRCODE = 'KV034', MESSAGE = 'Dokumentu nie można skopiować do niego samego.';
    END IF;
    SELECT Fn_KierunekDok(k.Rodzaj) INTO v_kier FROM tslKodyDok k
     WHERE k.Nr_Mag = v_dok.Nr_Mag AND k.KodDok = v_dok.KodDok;
    SELECT h.Nr_Mag INTO v_zrodlo FROM tblDokTrans h JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
     WHERE h.UID = p_ZrodloUID::citext AND Fn_KierunekDok(k.Rodzaj) = 'P';
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV034', MESSAGE = 'Kopiować można tylko pozycje dokumentu przychodowego.',
            DETAIL = format('Dokument %s.', p_ZrodloUID);
    END IF;
    FOR v_poz IN
        SELECT s.*, b.NrPartii FROM tblDokTransSzcz s LEFT JOIN tblKartStanB b ON b.UID_MainTab = s.WybranaDostawaUID
         WHERE s.UID_MainTab = p_ZrodloUID::citext AND s.WskaznikZmiany = 1
         ORDER BY s.Aktualizacja, s.UID
    LOOP
        IF v_kier = 'R' THEN
            v_uid := sp_DokMag_DodajPozycje(p_DokUID, v_poz.WK, v_poz.Indeks, v_poz.IloscBrutto,
                                            coalesce(nullif(v_poz.CenaZbytuNetto, 0), v_poz.Cena),
                                            CASE WHEN v_zrodlo.Nr_Mag = v_dok.Nr_Mag THEN v_poz.WybranaDostawaUID END);
        ELSE
            v_uid := sp_DokMag_DodajPozycje(p_DokUID, v_poz.WK, v_poz.Indeks, v_poz.IloscBrutto, v_poz.Cena);
            UPDATE tblDokTransSzcz
               SET CenaBrutto = v_poz.CenaBrutto, VAT = v_poz.VAT, UpustProcent = v_poz.UpustProcent,
                   RabatProcent = v_poz.RabatProcent, IndeksKlienta = v_poz.IndeksKlienta,
                   IloscKlienta = v_poz.IloscKlienta,
                   CenaZakupu = v_poz.CenaZakupu, CenaZbytuNetto = v_poz.CenaZbytuNetto,
                   CenaZbytuBrutto = v_poz.CenaZbytuBrutto, Regal = v_poz.Regal,
                   NrPartiiWpr = CASE WHEN p_NowyNrPartii = 1 THEN NULL ELSE coalesce(v_poz.NrPartii, v_poz.NrPartiiWpr) END,
                   TerminPrzydDoSpoz = v_poz.TerminPrzydDoSpoz, IDKrajuPochTowaru = v_poz.IDKrajuPochTowaru
             WHERE UID = v_uid;
        END IF;
        v_n := v_n + 1;
    END LOOP;
    RETURN v_n;
END;
$$;
