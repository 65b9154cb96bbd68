-- The open receivables of a payer: every sales document of the payer and of the clients it pays for that is not
-- settled yet, oldest first, with its gross value, what the payment lines paid and what is left, in the document's
-- currency. The kind is named as the sales windows name it.
CREATE OR REPLACE FUNCTION wi_PrzeglFakturPlatnika(p_IDOdbiorcy integer)
RETURNS TABLE (Lp integer, Typ varchar, Napis varchar, DataF date, TerminZ date, KwotaFakt numeric, Waluta varchar,
               KwotaZapl numeric, Pozostalo numeric, Odbiorca integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH d AS (
        SELECT f.UID, f.Typ, f.DataWystawienia, f.TerminZaplaty, f.IDOdbiorcy, f.NrDokumentu
          FROM tblDokSprzedazy f
         WHERE f.IDOdbiorcy = p_IDOdbiorcy
            OR f.IDOdbiorcy IN (SELECT k.IDOdbiorcy FROM tblKlienci k WHERE k.IDPlatnika = p_IDOdbiorcy)
    ),
    v AS (
        SELECT d.*, coalesce(p.WartoscBrutto, 0) AS wartosc, Fn_Wplaty_Zaplacono(d.UID) AS zaplacono,
               (SELECT h.Waluta FROM tblDokTrans h WHERE h.UID_DokSprzedazy = d.UID
                 ORDER BY h.Data_wystawienia, h.UID LIMIT 1) AS waluta
          FROM d LEFT JOIN LATERAL sp_DokSprz_Podsumowanie(d.UID) p ON true
    )
    SELECT (row_number() OVER (ORDER BY v.DataWystawienia, v.Typ, v.NrDokumentu, v.UID))::integer,
           Fn_NazwaTypuDokSprz(v.Typ), Fn_Wplaty_DokInfo(v.UID), v.DataWystawienia::date, v.TerminZaplaty::date, v.wartosc,
           coalesce(v.waluta, Fn_WalutaKrajowa())::varchar, v.zaplacono, v.wartosc - v.zaplacono, v.IDOdbiorcy
      FROM v
     WHERE v.wartosc - v.zaplacono <> 0
     ORDER BY v.DataWystawienia, v.Typ, v.NrDokumentu, v.UID;
$$;
