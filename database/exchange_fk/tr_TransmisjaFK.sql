-- Chooses the documents of a warehouse to send to the accounting program, posts them by the rules of
-- tblTransmisjaFK and keeps the rows of every section as the warehouse's last selection (what a repeat writes
-- again). Chosen: the stock documents up to the cut-off date not yet sent, of the scope p_Co (0 all, 1 sales: made
-- into a sales document, 2 other documents, 3 purchases: with a purchase-register entry). Nothing to send raises.
--
-- Posting: every rule of the warehouse whose code, client status and payment method fit the document (an empty
-- column fits all) gives one line, with the amount of its formula (tr_AlgorytmTermy) over the document's lines of
-- the rule's card index and assortment (empty: all). The functions' amounts by VAT rate:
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
-- A month of documents is grouped and sorted in memory rather than on disk.
SET work_mem = '64MB'
AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblTransmisjaFK_Wybor', 'tblTransmisjaFK_D', 'tblTransmisjaFK_R', 'tblTransmisjaFK_Z',
                           'tblTransmisjaFK_K', 'tblTransmisjaFK_W');
    IF p_DataDo IS NULL OR p_NrMag IS NULL THEN
        RAISE EXCEPTION 'Brak danych do transmisji' USING ERRCODE = 'P0001';
    END IF;
    PERFORM Fn_SprawdzDate(p_DataDo);
    -- One new transfer of a warehouse at a time: the lock lasts until the caller's transaction ends with the
    -- documents marked, so a second run meets it and says so instead of choosing documents being sent.
    IF NOT sp_ZamekZapisu('TransmisjaFK', p_NrMag, NULL, false) THEN
        RAISE EXCEPTION 'Transmisja dokumentów tego magazynu jest właśnie wykonywana' USING ERRCODE = 'KV057';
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
        UID citext NOT NULL, Id integer NOT NULL, KodDok smallint, NazwaKodu varchar, NrDokumentu varchar, NrFaktury varchar,
        Typ varchar, DataWystawienia timestamp(0), DataSprzedazy timestamp(0), TerminZaplaty timestamp(0),
        NrFakturyK varchar, DataWystawieniaK timestamp(0), DataSprzedazyK timestamp(0), Kurs numeric,
        Waluta varchar, Obca boolean, NrTabeli varchar, DzienTabeli timestamp(0), IDOdbiorcy integer,
        IDPlatnika integer, StatusKlienta varchar, SposobZaplaty varchar, UIDSprz citext, Zaliczka numeric,
        Data timestamp(0), NrDok integer
    ) ON COMMIT DROP;
    TRUNCATE tr_Dok;
    INSERT INTO tr_Dok SELECT * FROM tr_TransmisjaFK_Dok(p_NrMag);
    -- The planner needs the new table's size: without it every join over it is taken for one row.
    ANALYZE tr_Dok;

    -- Postings. Each rule's formula is read once into signed terms; a line's amount is the sum of its terms over
    -- the amounts of its document (by function and rate). The lines' amounts are summed once per document, rate and
    -- lines' filter (a card index and an assortment, either of them empty), which the rules mostly share, not once
    -- per rule; rows are ordered by a number of their document and rule rather than by their text.
    INSERT INTO tblTransmisjaFK_D
    WITH reg AS MATERIALIZED (
        -- The rule's key is only matched with itself inside this statement: as bytes it is grouped and hashed without
        -- the case folding its column compares by.
        SELECT r.UID::text COLLATE "C" AS reg, r.ID, r.KodDok AS rKod, r.StatusKlienta AS rStatus, r.SposobZaplaty AS rSposob, r.Konto,
               r.Strona, r.IDKontrahenta, r.WK AS rWK, r.Asortyment AS rAsort, r.Algorytm,
               dense_rank() OVER (ORDER BY r.WK, r.Asortyment) AS fg
          FROM tblTransmisjaFK r
         WHERE r.NrMag = p_NrMag AND nullif(trim(r.Algorytm), '') IS NOT NULL
    ),
    fg AS MATERIALIZED (
        SELECT DISTINCT fg, rWK, rAsort FROM reg
    ),
    termy AS MATERIALIZED (
        SELECT reg.reg, t.Znak, t.Funkcja, t.Stawka, t.Wartosc FROM reg CROSS JOIN LATERAL tr_AlgorytmTermy(reg.Algorytm) t
    ),
    -- Rates are read once per VAT symbol, not per line.
    vat AS MATERIALIZED (
        SELECT x.VAT, upper(replace(trim(x.VAT), ',', '.')) AS k, Fn_StawkaVAT(x.VAT) AS st FROM tslVAT x
    ),
    -- The documents in the order of their records.
    poz AS (
        SELECT d.Id AS dok, row_number() OVER (ORDER BY d.Data, d.KodDok, d.NrDok, d.UID) AS poz FROM tr_Dok d
    ),
    pr AS (
        SELECT d.Id AS dok, reg.reg, reg.fg
          FROM tr_Dok d
          JOIN reg ON (reg.rKod IS NULL OR reg.rKod = d.KodDok)
                  AND (nullif(trim(reg.rStatus), '') IS NULL OR trim(reg.rStatus) = trim(coalesce(d.StatusKlienta, '')))
                  AND (nullif(trim(reg.rSposob), '') IS NULL OR trim(reg.rSposob) = trim(coalesce(d.SposobZaplaty, '')))
    ),
    st AS (
        SELECT d.Id AS dok, f.fg, v.k, min(v.st) AS st,
               sum(s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, s.Cena, s.UpustProcent, 1)) AS ncs,
               sum(s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, s.CenaBrutto, s.UpustProcent, 1)) AS bcs,
               sum(round(s.IloscBrutto * s.WskaznikZmiany * coalesce(s.CenaZakupu, 0), 2)) AS nce
          FROM tr_Dok d
          JOIN tblDokTransSzcz s ON s.UID_MainTab = d.UID
          JOIN vat v ON v.VAT = s.VAT
          JOIN tblKartOp ko ON ko.WK = s.WK AND ko.Indeks = s.Indeks
          JOIN fg f ON (f.rWK IS NULL OR s.WK = f.rWK) AND (f.rAsort IS NULL OR ko.Asortyment = f.rAsort)
         GROUP BY d.Id, f.fg, v.k
    ),
    stk AS (
        SELECT dok, fg, k, ncs, bcs, nce, Fn_PodatekStawki(ncs, st, false) AS vcs,
               Fn_PodatekStawki(bcs, st, true) AS vcb,
               Fn_PodatekStawki(nce, st, false) AS vce
          FROM st
    ),
    stall AS (
        SELECT dok, fg, k, ncs, bcs, nce, vcs, vcb, vce FROM stk
        UNION ALL
        SELECT dok, fg, '*', sum(ncs), sum(bcs), sum(nce), sum(vcs), sum(vcb), sum(vce) FROM stk GROUP BY dok, fg
    ),
    zal AS (
        SELECT d.Id AS dok, 'BCZ' AS fn, '*' AS k, d.Zaliczka AS v FROM tr_Dok d WHERE d.Zaliczka <> 0
        UNION ALL
        SELECT d.Id, 'NCZ', '*', d.Zaliczka FROM tr_Dok d WHERE d.Zaliczka <> 0
        UNION ALL
        SELECT d.Id, f.fn, x.k, f.v
          FROM tr_Dok d
         CROSS JOIN vat x
         CROSS JOIN LATERAL (SELECT Fn_PodatekStawki(d.Zaliczka, x.st, true) AS vat) z
         CROSS JOIN LATERAL (VALUES ('BCZ', d.Zaliczka), ('VCZ', z.vat), ('NCZ', d.Zaliczka - z.vat)) f(fn, v)
         WHERE d.Zaliczka <> 0
    ),
    rz AS (
        SELECT d.Id AS dok, upper(replace(trim(z.VAT), ',', '.')) AS k, sum(z.Netto) AS n,
               sum(coalesce(z.PodatekVAT, 0)) AS v
          FROM tr_Dok d
          JOIN tblRejZakupu r ON r.DokTransUID = d.UID
          JOIN tblRejZakupuSzcz z ON z.MainUID = r.UID
         WHERE NOT d.Obca
         GROUP BY d.Id, upper(replace(trim(z.VAT), ',', '.'))
    ),
    rej AS (
        SELECT rz.dok, f.fn, rz.k, f.v FROM rz
         CROSS JOIN LATERAL (VALUES ('NRZ', rz.n), ('VRZ', rz.v), ('BRZ', rz.n + rz.v)) f(fn, v)
    ),
    dokkw AS (
        SELECT dok, fn, k, v FROM zal
        UNION ALL SELECT dok, fn, k, v FROM rej
        UNION ALL SELECT dok, fn, '*', sum(v) FROM rej GROUP BY dok, fn
    ),
    wynik AS (
        SELECT pr.dok, pr.reg,
               sum(t.Znak * coalesce(t.Wartosc,
                                     CASE t.Funkcja WHEN 'NCS' THEN x.ncs WHEN 'BCS' THEN x.bcs WHEN 'VCS' THEN x.vcs
                                                    WHEN 'VCB' THEN x.vcb WHEN 'NCE' THEN x.nce WHEN 'VCE' THEN x.vce
                                                    WHEN 'BCE' THEN x.nce + x.vce END,
                                     b.v, 0)) AS kwota
          FROM pr
          JOIN termy t ON t.reg = pr.reg
          LEFT JOIN stall x ON x.dok = pr.dok AND x.fg = pr.fg AND x.k = t.Stawka
          LEFT JOIN dokkw b ON b.dok = pr.dok AND b.fn = t.Funkcja AND b.k = t.Stawka
         GROUP BY pr.dok, pr.reg
    ),
    -- Numbered on the narrow rows; the document's columns are joined to them afterwards.
    lp AS (
        SELECT w.dok, w.reg, w.kwota, row_number() OVER (ORDER BY p.poz, r.ID, r.reg::citext) AS lp
          FROM wynik w
          JOIN poz p ON p.dok = w.dok
          JOIN reg r ON r.reg = w.reg
         WHERE round(w.kwota, 2) <> 0
    )
    SELECT p_NrMag, w.lp::integer,
           r.Konto, r.Strona, left(trim(coalesce(d.NazwaKodu, '')) || ' ' || d.NrDokumentu, 200),
           CASE WHEN d.Obca THEN round(w.kwota * d.Kurs, 2) ELSE round(w.kwota, 2) END,
           CASE WHEN d.Obca THEN round(w.kwota, 2) ELSE 0 END,
           d.NrDokumentu, d.NrFaktury, d.Typ, d.DataWystawienia, d.DataSprzedazy, d.TerminZaplaty, d.NrFakturyK,
           d.DataWystawieniaK, d.DataSprzedazyK, d.Kurs, d.Waluta, d.NrTabeli, d.DzienTabeli, d.IDOdbiorcy::text,
           d.IDPlatnika::text, d.SposobZaplaty, coalesce(r.IDKontrahenta, d.IDPlatnika)
      FROM lp w
      JOIN reg r ON r.reg = w.reg
      JOIN tr_Dok d ON d.Id = w.dok;

    -- The sales register: one row per sales document and VAT rate, reckoned as the document's totals are (the VAT of
    -- a rate once from its lines' sum; gross-priced kinds take the VAT out of the gross sum), for all documents in
    -- one statement.
    INSERT INTO tblTransmisjaFK_R
    WITH d0 AS (
        SELECT DISTINCT ON (x.UIDSprz) x.UIDSprz, x.Id, x.NrFakturyK, x.DataWystawieniaK, x.DataSprzedazyK, x.Waluta,
               x.IDOdbiorcy, x.IDPlatnika, kd.NRej AS NrRej
          FROM tr_Dok x LEFT JOIN tslKodyDok kd ON kd.Nr_Mag = p_NrMag AND kd.KodDok = x.KodDok
         WHERE x.UIDSprz IS NOT NULL
         ORDER BY x.UIDSprz, x.Data, x.UID
    ),
    d AS (
        SELECT d0.*, Fn_TypDokSprzBrutto(ds.Typ) AS brutto FROM d0 JOIN tblDokSprzedazy ds ON ds.UID = d0.UIDSprz
    ),
    vat AS (
        SELECT x.VAT, coalesce(Fn_StawkaVAT(x.VAT), 0) AS st FROM tslVAT x
    ),
    l AS (
        SELECT d.Id, s.VAT, v.st, d.brutto,
               s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, CASE WHEN d.brutto THEN s.CenaBrutto
                                                                           ELSE s.Cena END, s.UpustProcent, 1)
                   AS wartosc
          FROM d
          JOIN tblDokTrans h ON h.UID_DokSprzedazy = d.UIDSprz
          JOIN tblDokTransSzcz s ON s.UID_MainTab = h.UID
          -- Every line has its card (its key), which the register reads nothing from.
          JOIN vat v ON v.VAT = s.VAT
    ),
    r AS (
        SELECT Id, VAT, min(st) AS st, bool_or(brutto) AS brutto, sum(wartosc) AS wartosc
          FROM l GROUP BY Id, VAT
    ),
    v AS (
        SELECT r.*, Fn_PodatekStawki(r.wartosc, r.st, r.brutto) AS podatek
          FROM r
    )
    SELECT p_NrMag, row_number() OVER (ORDER BY s.DataWystawienia, s.Typ, s.NrDokumentu, s.UID, v.VAT)::integer,
           coalesce(s.Prefix, '') || '/' || s.NrDokumentu::text || '/' || coalesce(s.Suffix, ''), s.Typ,
           s.DataWystawienia, s.DataSprzedazy, s.TerminZaplaty, d.NrFakturyK, d.DataWystawieniaK, d.DataSprzedazyK,
           v.VAT, CASE WHEN v.brutto THEN v.wartosc - v.podatek ELSE v.wartosc END, v.podatek, d.Waluta,
           d.IDOdbiorcy::text, d.IDPlatnika::text, s.SposobZaplaty, d.NrRej
      FROM d
      JOIN tblDokSprzedazy s ON s.UID = d.UIDSprz
      JOIN v ON v.Id = d.Id;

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
           s.WskaznikZmiany * Fn_Zest_WartoscLinii(s.IloscBrutto, s.Cena, s.UpustProcent, 1)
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
