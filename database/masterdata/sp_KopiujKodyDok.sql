-- Copies the document codes of one warehouse into another. A code number the target already has is left as the
-- target keeps it. Returns the number of codes copied.
CREATE OR REPLACE FUNCTION sp_KopiujKodyDok(p_ZMag integer, p_DoMag integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_n integer;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miSL_KodyDok');
    IF p_ZMag IS NOT DISTINCT FROM p_DoMag THEN
        RAISE EXCEPTION 'Magazyn źródłowy i docelowy są tym samym magazynem' USING ERRCODE = '22023';
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tslMagazyn WHERE Nr_Mag = p_ZMag)
       OR NOT EXISTS (SELECT 1 FROM tslMagazyn WHERE Nr_Mag = p_DoMag) THEN
        RAISE EXCEPTION 'Nie ma magazynu % lub %', p_ZMag, p_DoMag USING ERRCODE = '23503';
    END IF;
    INSERT INTO tslKodyDok (Nr_Mag, KodDok, Symbol, Nazwa, Rodzaj, FnDok, WypelnicCenaZak, AutoNum, AutoNumOd,
                            RotacjaZapasu, RejestrZakupu, Detal, OplataSk, SprzedazOpakowan, Produkcja, SzybkaFaktura,
                            KierunekRozchodu, PrzenosOpis, NRej, Typ, RozchodCalegoStanu, NazwaRaportu, DefDokHead,
                            DefDokFoot, Wycofany, WymaganyWK, WKzaliczki, DNW, VatRyczalt, IDOdbiorcy, TypDokSprz,
                            NumerujPaletyLog, UkryjNazweKontr, FakturaWew, Uzytkownik)
    SELECT p_DoMag, k.KodDok, k.Symbol, k.Nazwa, k.Rodzaj, k.FnDok, k.WypelnicCenaZak, k.AutoNum, k.AutoNumOd,
           k.RotacjaZapasu, k.RejestrZakupu, k.Detal, k.OplataSk, k.SprzedazOpakowan, k.Produkcja, k.SzybkaFaktura,
           k.KierunekRozchodu, k.PrzenosOpis, k.NRej, k.Typ, k.RozchodCalegoStanu, k.NazwaRaportu, k.DefDokHead,
           k.DefDokFoot, k.Wycofany, k.WymaganyWK, k.WKzaliczki, k.DNW, k.VatRyczalt, k.IDOdbiorcy, k.TypDokSprz,
           k.NumerujPaletyLog, k.UkryjNazweKontr, k.FakturaWew, session_user
    FROM tslKodyDok k
    WHERE k.Nr_Mag = p_ZMag
    ORDER BY k.KodDok
    ON CONFLICT (Nr_Mag, KodDok) DO NOTHING;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
