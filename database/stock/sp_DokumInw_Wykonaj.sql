-- Makes the settlement documents of a stocktaking from its computed settlement, under the date, codes and numbers
-- its header holds: a receipt of the surpluses at their book price (each a delivery of its own, keeping the batch)
-- and an issue of the shortages, taken from the deliveries that hold the item (of that batch in the batch variant)
-- in the warehouse's issue order. A shortage larger than what the deliveries hold now is taken as far as they go and
-- the rest is kept as unsettled (Il_d, negative). A document is made only when it has lines. The stock engine books
-- the lines when the transaction commits; anything it refuses undoes the whole settlement.
CREATE OR REPLACE FUNCTION sp_DokumInw_Wykonaj(p_ID integer, p_WgPartii boolean)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    h tblInwWykaz;
    r record;
    d record;
    v_metoda integer;
    v_prz citext;
    v_roz citext;
    v_uid citext;
    v_brak numeric;
    v_bierz numeric;
    v_waluta varchar := Fn_WalutaKrajowa();
    v_opis varchar := '';
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTransSzcz', 'tblInwRozliczenie', 'tblInwWykaz');
    SELECT * INTO h FROM tblInwWykaz WHERE ID = p_ID FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV201', MESSAGE = format('Nie ma inwentaryzacji o identyfikatorze %s.', p_ID);
    END IF;
    IF h.UIDDokPrz IS NOT NULL OR h.UIDDokRoz IS NOT NULL THEN
        RAISE EXCEPTION USING ERRCODE = 'KV202',
            MESSAGE = format('Dokumenty rozliczenia inwentaryzacji nr %s zostały już utworzone.', h.NrInw);
    END IF;
    IF h.DataDok IS NULL OR h.KodDokPrz IS NULL OR h.KodDokRoz IS NULL OR coalesce(trim(h.NrDokPrz), '') !~ '^[0-9]{1,9}$'
       OR coalesce(trim(h.NrDokRoz), '') !~ '^[0-9]{1,9}$' THEN
        RAISE EXCEPTION USING ERRCODE = 'KV205',
            MESSAGE = 'Rozliczenie wymaga daty oraz kodów i numerów dokumentu przychodu i rozchodu.';
    END IF;
    SELECT MetodaRozchodu INTO v_metoda FROM tslMagazyn WHERE Nr_Mag = h.NrMag;
    v_opis := format('Inwentaryzacja nr %s z dnia %s', h.NrInw, to_char(h.DataInw, 'DD-MM-YYYY'));
    -- Both codes and numbers are checked first, whichever documents turn out to be needed.
    PERFORM sp_DokumInw_Naglowek(h, h.KodDokPrz, h.NrDokPrz, 'P', v_waluta, v_opis, false);
    PERFORM sp_DokumInw_Naglowek(h, h.KodDokRoz, h.NrDokRoz, 'R', v_waluta, v_opis, false);

    FOR r IN SELECT i.*, k.VAT FROM tblInwRozliczenie i JOIN tblKartOp k ON k.WK = i.WK AND k.Indeks = i.Indeks
              WHERE i.ID = h.ID AND i.Il_f > i.Il_k ORDER BY i.Lp LOOP
        IF v_prz IS NULL THEN
            v_prz := sp_DokumInw_Naglowek(h, h.KodDokPrz, h.NrDokPrz, 'P', v_waluta, v_opis, true);
        END IF;
        INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, CenaZakupu,
                                     WybranaDostawaUID, NrPartiiWpr, TerminPrzydDoSpoz, NrZezwSanepidu,
                                     IDKrajuPochTowaru)
        SELECT u, v_prz, r.WK, r.Indeks, r.Il_f - r.Il_k, r.Cena_ewid,
               round(r.Cena_ewid * (100 + Fn_StawkaVAT(r.VAT)) / 100, 2), r.VAT, r.Cena_ewid, u,
               nullif(r.NrPartii, ''), r.DataWaznosci, r.NrZezwSanepidu, r.IDKrajuPochTowaru
          FROM (SELECT ('{' || upper(gen_random_uuid()::text) || '}')::citext AS u) x;
    END LOOP;

    FOR r IN SELECT i.*, k.VAT FROM tblInwRozliczenie i JOIN tblKartOp k ON k.WK = i.WK AND k.Indeks = i.Indeks
              WHERE i.ID = h.ID AND i.Il_f < i.Il_k ORDER BY i.Lp LOOP
        v_brak := r.Il_k - r.Il_f;
        FOR d IN SELECT b.UID_MainTab, b.BO + b.PR AS Stan, b.CenaZakupu FROM tblKartStanB b
                  WHERE b.Nr_Mag = h.NrMag AND b.WK = r.WK AND b.Indeks = r.Indeks AND b.BO + b.PR > 0
                    AND b.Data_wystawienia < h.DataDok + 1
                    AND (NOT p_WgPartii OR coalesce(trim(b.NrPartii), '') = r.NrPartii)
                  ORDER BY CASE WHEN v_metoda = 2 THEN -extract(epoch FROM b.Data_wystawienia) END,
                           CASE WHEN v_metoda = 2 THEN -b.ID END,
                           b.Data_wystawienia, b.ID LOOP
            EXIT WHEN v_brak <= 0;
            v_bierz := least(v_brak, d.Stan);
            IF v_roz IS NULL THEN
                v_roz := sp_DokumInw_Naglowek(h, h.KodDokRoz, h.NrDokRoz, 'R', v_waluta, v_opis, true);
            END IF;
            v_uid := '{' || upper(gen_random_uuid()::text) || '}';
            INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, CenaZakupu,
                                         WybranaDostawaUID)
            VALUES (v_uid, v_roz, r.WK, r.Indeks, v_bierz, d.CenaZakupu,
                    round(d.CenaZakupu * (100 + Fn_StawkaVAT(r.VAT)) / 100, 2), r.VAT, d.CenaZakupu, d.UID_MainTab);
            v_brak := v_brak - v_bierz;
        END LOOP;
        IF v_brak > 0 THEN
            UPDATE tblInwRozliczenie SET Il_d = -v_brak
             WHERE ID = r.ID AND WK = r.WK AND Indeks = r.Indeks AND NrPartii = r.NrPartii;
        END IF;
    END LOOP;

    UPDATE tblInwWykaz SET UIDDokPrz = v_prz, UIDDokRoz = v_roz, Aktualizacja = localtimestamp(3) WHERE ID = h.ID;
END;
$$;
