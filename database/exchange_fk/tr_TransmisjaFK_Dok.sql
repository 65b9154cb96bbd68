-- The documents of a warehouse's last document selection with what their records and the protocol show of them:
-- the numbers, kind and dates of the document (of its sales document or purchase-register entry when it has one),
-- the currency, the client and payer, the payment method and the advance. One row per document, whatever posting
-- rules there are. Id numbers the rows in no particular order, as a short key of the document within one result.
CREATE OR REPLACE FUNCTION tr_TransmisjaFK_Dok(p_NrMag smallint)
RETURNS TABLE (
    UID citext, Id integer, KodDok smallint, NazwaKodu varchar, NrDokumentu varchar, NrFaktury varchar,
    Typ varchar, DataWystawienia timestamp(0), DataSprzedazy timestamp(0), TerminZaplaty timestamp(0),
    NrFakturyK varchar, DataWystawieniaK timestamp(0), DataSprzedazyK timestamp(0), Kurs numeric,
    Waluta varchar, Obca boolean, NrTabeli varchar, DzienTabeli timestamp(0), IDOdbiorcy integer,
    IDPlatnika integer, StatusKlienta varchar, SposobZaplaty varchar, UIDSprz citext, Zaliczka numeric,
    Data timestamp(0), NrDok integer
)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT h.UID::citext, (row_number() OVER ())::integer, h.KodDok::smallint, kd.Nazwa::varchar,
           left(trim(coalesce(kd.Symbol, '')) || ' ' || h.Nr_dokum::text || coalesce('/' || nullif(h.Suffix, ''), ''),
                60)::varchar,
           coalesce(coalesce(ds.Prefix, '') || '/' || ds.NrDokumentu::text || '/' || coalesce(ds.Suffix, ''),
                    rz.NrFaktury, h.Nr_Faktury)::varchar,
           coalesce(ds.Typ, rz.Typ, kd.Symbol)::varchar,
           coalesce(ds.DataWystawienia, rz.DataWystawienia, h.Data_Faktury, h.Data_wystawienia)::timestamp(0),
           coalesce(ds.DataSprzedazy, rz.DataWplywu, h.Data_wystawienia)::timestamp(0),
           coalesce(ds.TerminZaplaty, rz.DataWystawienia + rz.TerminDni * interval '1 day',
                    h.Termin_Zaplaty)::timestamp(0),
           h.DokSprz_NrDok::varchar, h.DokSprz_DataWyst::timestamp(0), h.DokSprz_DataSprz::timestamp(0),
           coalesce(h.Kurs, 1)::numeric, coalesce(nullif(trim(h.Waluta), ''), kr.w)::varchar,
           coalesce(nullif(trim(h.Waluta), ''), kr.w) <> kr.w,
           h.NrTabeli::varchar, h.DzienTabeli::timestamp(0), h.IDOdbiorcy::integer,
           coalesce(kl.IDPlatnika, h.IDOdbiorcy)::integer, kl.StatusKlienta::varchar,
           coalesce(ds.SposobZaplaty, rz.SposobZaplaty, h.SposobZaplaty)::varchar, ds.UID::citext,
           coalesce(ds.KwotaZaliczki, 0)::numeric, h.Data_wystawienia::timestamp(0), h.Nr_dokum::integer
      -- A subquery of its own (OFFSET 0), so the home currency is read once, not for every row it is compared with.
      FROM (SELECT Fn_WalutaKrajowa()::varchar AS w OFFSET 0) kr
     CROSS JOIN tblTransmisjaFK_Wybor w
      JOIN tblDokTrans h ON h.UID = w.UIDDok
      LEFT JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok
      LEFT JOIN tblDokSprzedazy ds ON ds.UID = h.UID_DokSprzedazy
      LEFT JOIN tblKlienci kl ON kl.IDOdbiorcy = h.IDOdbiorcy
      LEFT JOIN LATERAL (SELECT r.* FROM tblRejZakupu r WHERE r.DokTransUID = h.UID
                          ORDER BY r.DataWystawienia, r.UID LIMIT 1) rz ON true
     WHERE w.NrMag = p_NrMag AND w.Rodzaj = 'D';
$$;
