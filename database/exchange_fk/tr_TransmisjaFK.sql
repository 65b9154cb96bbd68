-- Chooses the documents of a warehouse to send to the accounting program, posts them by the rules of
-- tblTransmisjaFK and keeps the rows of every section as the warehouse's last selection (what a repeat writes
-- again). Chosen: the stock documents up to the cut-off date not yet sent, of the scope p_Co (0 all, 1 sales: made
-- into a sales document, 2 other documents, 3 purchases: with a purchase-register entry). Nothing to send raises.
--
-- Posting: every rule of the warehouse whose code, client status and payment method fit the document (an empty
-- column fits all) gives one line, with the amount of its formula over the document's lines of the rule's card
-- index and assortment (empty: all). The functions' amounts by VAT rate:
--   NCS/BCS net and gross at the sale prices after discount, VCS = round(NCS × rate), VCB = the VAT within BCS;
--   NCE at the purchase (book) prices, VCE = round(NCE × rate), BCE = NCE + VCE;
--   BCZ the advance (gross) of the sales document; with a rate VCZ is its VAT at that rate and NCZ the rest,
--   without one VCZ is 0 (advances are posted by rate);
--   NRZ/VRZ/BRZ the purchase register's whole amounts (by rate), 0 without a register or in a foreign currency.
-- A line whose amount is 0 is not written. In a foreign currency KwotaDewiz is the amount and Kwota its value at
-- the document's rate.
CREATE OR REPLACE FUNCTION tr_TransmisjaFK(p_DataDo timestamp, p_NrMag smallint, p_Sciezka varchar,
                                           p_PKs varchar, p_PRej varchar, p_PKontr varchar, p_PZak varchar,
                                           p_Co integer)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_krajowa varchar := Fn_WalutaKrajowa();
BEGIN
    IF p_DataDo IS NULL OR p_NrMag IS NULL THEN
        RAISE EXCEPTION 'Brak danych do transmisji' USING ERRCODE = 'P0001';
    END IF;
    DELETE FROM tblTransmisjaFK_Wybor WHERE NrMag = p_NrMag AND Rodzaj = 'D';
    DELETE FROM tblTransmisjaFK_D WHERE NrMag = p_NrMag;
    DELETE FROM tblTransmisjaFK_R WHERE NrMag = p_NrMag;
    DELETE FROM tblTransmisjaFK_Z WHERE NrMag = p_NrMag;
    DELETE FROM tblTransmisjaFK_K WHERE NrMag = p_NrMag;
    DELETE FROM tblTransmisjaFK_W WHERE NrMag = p_NrMag;

    INSERT INTO tblTransmisjaFK_Wybor (NrMag, Rodzaj, UIDDok)
    SELECT p_NrMag, 'D', h.UID
      FROM tblDokTrans h
     WHERE h.Nr_Mag = p_NrMag AND h.TransmisjaFK IS NULL AND h.Data_wystawienia < p_DataDo::date + 1
       AND CASE coalesce(p_Co, 0)
               WHEN 1 THEN h.UID_DokSprzedazy IS NOT NULL
               WHEN 3 THEN EXISTS (SELECT 1 FROM tblRejZakupu r WHERE r.DokTransUID = h.UID)
               WHEN 2 THEN h.UID_DokSprzedazy IS NULL
                           AND NOT EXISTS (SELECT 1 FROM tblRejZakupu r WHERE r.DokTransUID = h.UID)
               ELSE true END;
    IF NOT FOUND THEN
        RAISE EXCEPTION 'Brak danych do transmisji' USING ERRCODE = 'P0001';
    END IF;

    CREATE TEMP TABLE IF NOT EXISTS tr_Dok (
        UID citext PRIMARY KEY, KodDok smallint, NazwaKodu varchar, NrDokumentu varchar, NrFaktury varchar,
        Typ varchar, DataWystawienia timestamp(0), DataSprzedazy timestamp(0), TerminZaplaty timestamp(0),
        NrFakturyK varchar, DataWystawieniaK timestamp(0), DataSprzedazyK timestamp(0), Kurs numeric,
        Waluta varchar, Obca boolean, NrTabeli varchar, DzienTabeli timestamp(0), IDOdbiorcy integer,
        IDPlatnika integer, StatusKlienta varchar, SposobZaplaty varchar, UIDSprz citext, Zaliczka numeric,
        Data timestamp(0), NrDok integer
    ) ON COMMIT DROP;
    TRUNCATE tr_Dok;
    INSERT INTO tr_Dok
    SELECT h.UID, h.KodDok, kd.Nazwa,
           left(trim(coalesce(kd.Symbol, '')) || ' ' || h.Nr_dokum::text || coalesce('/' || nullif(h.Suffix, ''), ''),
                60),
           coalesce(coalesce(ds.Prefix, '') || '/' || ds.NrDokumentu::text || '/' || coalesce(ds.Suffix, ''),
                    rz.NrFaktury, h.Nr_Faktury),
           coalesce(ds.Typ, rz.Typ, kd.Symbol),
           coalesce(ds.DataWystawienia, rz.DataWystawienia, h.Data_Faktury, h.Data_wystawienia),
           coalesce(ds.DataSprzedazy, rz.DataWplywu, h.Data_wystawienia),
           coalesce(ds.TerminZaplaty, rz.DataWystawienia + rz.TerminDni * interval '1 day', h.Termin_Zaplaty),
           h.DokSprz_NrDok, h.DokSprz_DataWyst, h.DokSprz_DataSprz,
           coalesce(h.Kurs, 1), coalesce(nullif(trim(h.Waluta), ''), v_krajowa),
           coalesce(nullif(trim(h.Waluta), ''), v_krajowa) <> v_krajowa,
           h.NrTabeli, h.DzienTabeli, h.IDOdbiorcy, coalesce(kl.IDPlatnika, h.IDOdbiorcy), kl.StatusKlienta,
           coalesce(ds.SposobZaplaty, rz.SposobZaplaty, h.SposobZaplaty), ds.UID, coalesce(ds.KwotaZaliczki, 0),
           h.Data_wystawienia, h.Nr_dokum
      FROM tblTransmisjaFK_Wybor w
      JOIN tblDokTrans h ON h.UID = w.UIDDok
      LEFT JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
      LEFT JOIN tblDokSprzedazy ds ON ds.UID = h.UID_DokSprzedazy
      LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = h.IDOdbiorcy
      LEFT JOIN LATERAL (SELECT r.* FROM tblRejZakupu r WHERE r.DokTransUID = h.UID
                          ORDER BY r.DataWystawienia, r.UID LIMIT 1) rz ON true
     WHERE w.NrMag = p_NrMag AND w.Rodzaj = 'D';

    -- Postings.
    INSERT INTO tblTransmisjaFK_D
    WITH pr AS (
        SELECT d.UID AS dok, r.UID AS reg, r.ID, r.Konto, r.Strona, r.Algorytm, r.IDKontrahenta, r.WK, r.Asortyment
          FROM tr_Dok d
          JOIN tblTransmisjaFK r ON r.NrMag = p_NrMag AND (r.KodDok IS NULL OR r.KodDok = d.KodDok)
                                AND (nullif(trim(r.StatusKlienta), '') IS NULL
                                     OR trim(r.StatusKlienta) = trim(coalesce(d.StatusKlienta, '')))
                                AND (nullif(trim(r.SposobZaplaty), '') IS NULL
                                     OR trim(r.SposobZaplaty) = trim(coalesce(d.SposobZaplaty, '')))
         WHERE nullif(trim(r.Algorytm), '') IS NOT NULL
    ),
    ln AS (
        SELECT pr.dok, pr.reg, upper(replace(trim(s.VAT), ',', '.')) AS st_key, Fn_StawkaVAT(s.VAT) AS st,
               round(s.IloscBrutto * s.WskaznikZmiany
                     * round(s.Cena * (100 - coalesce(s.UpustProcent, 0)) / 100, 2), 2) AS ns,
               round(s.IloscBrutto * s.WskaznikZmiany
                     * round(s.CenaBrutto * (100 - coalesce(s.UpustProcent, 0)) / 100, 2), 2) AS bs,
               round(s.IloscBrutto * s.WskaznikZmiany * coalesce(s.CenaZakupu, 0), 2) AS ne
          FROM pr
          JOIN tblDokTransSzcz s ON s.UID_MainTab = pr.dok
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
         WHERE (pr.WK IS NULL OR s.WK = pr.WK) AND (pr.Asortyment IS NULL OR ko.Asortyment = pr.Asortyment)
    ),
    st AS (
        SELECT dok, reg, st_key, min(st) AS st, sum(ns) AS ncs, sum(bs) AS bcs, sum(ne) AS nce
          FROM ln GROUP BY dok, reg, st_key
    ),
    st2 AS (
        SELECT st.*, round(ncs * st / 100, 2) AS vcs, round(bcs * st / (100 + st), 2) AS vcb,
               round(nce * st / 100, 2) AS vce
          FROM st
    ),
    kw_lin AS (
        SELECT dok, reg,
               jsonb_build_object(
                   'NCS', jsonb_object_agg(st_key, ncs) || jsonb_build_object('*', sum(ncs)),
                   'BCS', jsonb_object_agg(st_key, bcs) || jsonb_build_object('*', sum(bcs)),
                   'VCS', jsonb_object_agg(st_key, vcs) || jsonb_build_object('*', sum(vcs)),
                   'VCB', jsonb_object_agg(st_key, vcb) || jsonb_build_object('*', sum(vcb)),
                   'NCE', jsonb_object_agg(st_key, nce) || jsonb_build_object('*', sum(nce)),
                   'VCE', jsonb_object_agg(st_key, vce) || jsonb_build_object('*', sum(vce)),
                   'BCE', jsonb_object_agg(st_key, nce + vce) || jsonb_build_object('*', sum(nce + vce))) AS kw
          FROM st2 GROUP BY dok, reg
    ),
    kw_zal AS (
        SELECT d.UID AS dok,
               jsonb_build_object(
                   'BCZ', coalesce(jsonb_object_agg(v.k, d.Zaliczka) FILTER (WHERE v.k IS NOT NULL), '{}')
                          || jsonb_build_object('*', d.Zaliczka),
                   'VCZ', coalesce(jsonb_object_agg(v.k, round(d.Zaliczka * v.st / (100 + v.st), 2))
                                       FILTER (WHERE v.k IS NOT NULL), '{}'),
                   'NCZ', coalesce(jsonb_object_agg(v.k, d.Zaliczka - round(d.Zaliczka * v.st / (100 + v.st), 2))
                                       FILTER (WHERE v.k IS NOT NULL), '{}')
                          || jsonb_build_object('*', d.Zaliczka)) AS kw
          FROM tr_Dok d
          LEFT JOIN LATERAL (SELECT upper(replace(trim(x.VAT), ',', '.')) AS k, Fn_StawkaVAT(x.VAT) AS st
                               FROM tslVAT x) v ON d.Zaliczka <> 0
         GROUP BY d.UID, d.Zaliczka
    ),
    rz AS (
        SELECT d.UID AS dok, upper(replace(trim(z.VAT), ',', '.')) AS k, sum(z.Netto) AS n,
               sum(coalesce(z.PodatekVAT, 0)) AS v
          FROM tr_Dok d
          JOIN tblRejZakupu r ON r.DokTransUID = d.UID
          JOIN tblRejZakupuSzcz z ON z.MainUID = r.UID
         WHERE NOT d.Obca
         GROUP BY d.UID, upper(replace(trim(z.VAT), ',', '.'))
    ),
    kw_rej AS (
        SELECT dok,
               jsonb_build_object('NRZ', jsonb_object_agg(k, n) || jsonb_build_object('*', sum(n)),
                                  'VRZ', jsonb_object_agg(k, v) || jsonb_build_object('*', sum(v)),
                                  'BRZ', jsonb_object_agg(k, n + v) || jsonb_build_object('*', sum(n + v))) AS kw
          FROM rz GROUP BY dok
    ),
    wynik AS (
        SELECT pr.*, d.*,
               tr_AlgorytmOblicz(pr.Algorytm,
                                 coalesce(kl.kw, '{}') || coalesce(kz.kw, '{}') || coalesce(kr.kw, '{}')) AS kwota
          FROM pr
          JOIN tr_Dok d ON d.UID = pr.dok
          LEFT JOIN kw_lin kl ON kl.dok = pr.dok AND kl.reg = pr.reg
          LEFT JOIN kw_zal kz ON kz.dok = pr.dok
          LEFT JOIN kw_rej kr ON kr.dok = pr.dok
    )
    SELECT p_NrMag, row_number() OVER (ORDER BY w.Data, w.KodDok, w.NrDok, w.UID, w.ID, w.reg)::integer,
           w.Konto, w.Strona, left(trim(coalesce(w.NazwaKodu, '')) || ' ' || w.NrDokumentu, 200),
           CASE WHEN w.Obca THEN round(w.kwota * w.Kurs, 2) ELSE round(w.kwota, 2) END,
           CASE WHEN w.Obca THEN round(w.kwota, 2) ELSE 0 END,
           w.NrDokumentu, w.NrFaktury, w.Typ, w.DataWystawienia, w.DataSprzedazy, w.TerminZaplaty, w.NrFakturyK,
           w.DataWystawieniaK, w.DataSprzedazyK, w.Kurs, w.Waluta, w.NrTabeli, w.DzienTabeli, w.IDOdbiorcy::text,
           w.IDPlatnika::text, w.SposobZaplaty, coalesce(w.IDKontrahenta, w.IDPlatnika)
      FROM wynik w
     WHERE round(w.kwota, 2) <> 0;

    -- The sales register: one row per sales document and VAT rate.
    INSERT INTO tblTransmisjaFK_R
    SELECT p_NrMag, row_number() OVER (ORDER BY s.DataWystawienia, s.Typ, s.NrDokumentu, s.UID, t.VAT)::integer,
           coalesce(s.Prefix, '') || '/' || s.NrDokumentu::text || '/' || coalesce(s.Suffix, ''), s.Typ,
           s.DataWystawienia, s.DataSprzedazy, s.TerminZaplaty, d.NrFakturyK, d.DataWystawieniaK, d.DataSprzedazyK,
           t.VAT, t.WartoscNetto, t.WartoscVAT, d.Waluta, d.IDOdbiorcy::text, d.IDPlatnika::text, s.SposobZaplaty,
           d.NrRej
      FROM (SELECT DISTINCT ON (x.UIDSprz) x.UIDSprz, x.NrFakturyK, x.DataWystawieniaK, x.DataSprzedazyK,
                   x.Waluta, x.IDOdbiorcy, x.IDPlatnika, kd.NRej AS NrRej
              FROM tr_Dok x LEFT JOIN tslKodyDok kd ON kd.Nr_Mag = p_NrMag AND kd.KodDok = x.KodDok
             WHERE x.UIDSprz IS NOT NULL
             ORDER BY x.UIDSprz, x.Data, x.UID) d
      JOIN tblDokSprzedazy s ON s.UID = d.UIDSprz
      CROSS JOIN LATERAL sp_DokSprzedazySuma(s.UID::text) t;

    -- The purchase register: one row per register entry and rate.
    INSERT INTO tblTransmisjaFK_Z
    SELECT p_NrMag, row_number() OVER (ORDER BY r.DataWystawienia, r.NrFaktury, r.UID, z.GrupaPod, z.VAT)::integer,
           r.NrFaktury, r.DataWystawienia, r.DataWplywu, r.SposobZaplaty,
           r.DataWystawienia + r.TerminDni * interval '1 day', r.Kwota, z.Netto, z.VAT, z.PodatekVAT, z.GrupaPod,
           r.IDOdbiorcy::text, coalesce(kl.IDPlatnika, r.IDOdbiorcy)::text, d.NrDokumentu,
           lpad(r.Podatek::text, 2, '0'), r.Typ
      FROM tr_Dok d
      JOIN tblRejZakupu r ON r.DokTransUID = d.UID
      JOIN tblRejZakupuSzcz z ON z.MainUID = r.UID
      LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = r.IDOdbiorcy;

    -- Contractors: each recipient with its payer once, the payer's data.
    INSERT INTO tblTransmisjaFK_K
    SELECT p_NrMag, row_number() OVER (ORDER BY c.IDOdbiorcy, c.IDPlatnika)::integer, c.IDOdbiorcy::text,
           c.IDPlatnika::text, coalesce(p.NIP, ''), coalesce(p.REGON, ''), p.Nazwa_Firmy, p.Kod_Pocztowy, p.Miasto,
           p.Ulica
      FROM (SELECT DISTINCT IDOdbiorcy, IDPlatnika FROM tr_Dok) c
      LEFT JOIN tblKlienci p ON p.IDOdbiorcy = c.IDPlatnika;

    -- Intra-Community turnover: the lines of documents with an intra-Community transaction code.
    INSERT INTO tblTransmisjaFK_W
    SELECT p_NrMag, row_number() OVER (ORDER BY d.Data, d.KodDok, d.NrDok, d.UID, s.Indeks, s.UID)::integer,
           CASE Fn_KierunekDok(kd.Rodzaj) WHEN 'P' THEN 2 ELSE 1 END, coalesce(h.TransakcjaTrojstronna, false),
           left(d.NrFaktury, 30), d.DataWystawienia, h.KodWarunkowDostaw, h.KodTransakcjiWewn,
           h.KodRodzajuTransportu, h.IDOdbiorcy, kl.IDKraju, ko.KodPCN, left(ko.Nazwa, 100),
           coalesce(s.IDKrajuPochTowaru, ko.IDKrajuPochTowaru), left(ko.JM, 4),
           s.WskaznikZmiany * s.IloscBrutto
               * CASE WHEN coalesce(ko.JM_ilosc, 0) = 0 THEN 0 ELSE coalesce(ko.JM_sp_przelicznik, 0) / ko.JM_ilosc END,
           s.WskaznikZmiany * s.IloscBrutto,
           round(s.IloscBrutto * s.WskaznikZmiany * round(s.Cena * (100 - coalesce(s.UpustProcent, 0)) / 100, 2), 2)
      FROM tr_Dok d
      JOIN tblDokTrans h ON h.UID = d.UID
      JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
      JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
      JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
      LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = h.IDOdbiorcy
     WHERE nullif(trim(h.KodTransakcjiWewn), '') IS NOT NULL;

    INSERT INTO tblTransmisjaFK_Wyk (Nr_mag, Typ, DataDo, Sciezka, Pliki, Co)
    VALUES (p_NrMag, NULL, p_DataDo, p_Sciezka,
            left(concat_ws(';', trim(p_PKs), trim(p_PRej), trim(p_PZak), trim(p_PKontr)), 300), p_Co);
    DROP TABLE tr_Dok;
END;
$$;
