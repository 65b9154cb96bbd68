-- The open liabilities to a supplier and to the clients it pays for: every purchase invoice not settled yet, oldest
-- first, in the columns of the receivables review. What is paid counts the amount paid at purchase and every payment
-- recorded against the invoice; the due date is the issue date plus the term; the currency is that of the stock
-- document the invoice came with (the home currency when none).
CREATE OR REPLACE FUNCTION wi_PrzeglZobowiPlatnika(p_IDOdbiorcy integer)
RETURNS TABLE (Lp integer, Typ varchar, Napis varchar, DataF date, TerminZ date, KwotaFakt numeric, Waluta varchar,
               KwotaZapl numeric, Pozostalo numeric, Odbiorca integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    WITH v AS (
        SELECT r.UID, r.Typ, r.NrFaktury, r.DataWystawienia, r.TerminDni, r.Kwota, r.IDOdbiorcy, r.DokTransUID,
               r.Zaplacono + coalesce((SELECT sum(w.Kwota) FROM tblRejZakupuWplaty w WHERE w.MainUID = r.UID), 0)
                   AS zaplacono
          FROM tblRejZakupu r
         WHERE r.IDOdbiorcy = p_IDOdbiorcy
            OR r.IDOdbiorcy IN (SELECT k.IDOdbiorcy FROM tblKlienci k WHERE k.IDPlatnika = p_IDOdbiorcy)
    )
    SELECT (row_number() OVER (ORDER BY v.DataWystawienia, v.Typ, v.NrFaktury, v.UID))::integer,
           Fn_NazwaTypuDokSprz(v.Typ),
           Fn_OpisDokumentu(v.Typ, v.NrFaktury, v.DataWystawienia),
           v.DataWystawienia::date, (v.DataWystawienia::date + v.TerminDni)::date, v.Kwota,
           CASE WHEN v.DokTransUID IS NULL THEN Fn_WalutaKrajowa() ELSE Fn_WalutaDokumentu(v.DokTransUID) END::varchar,
           v.zaplacono, v.Kwota - v.zaplacono, v.IDOdbiorcy
      FROM v
     WHERE v.Kwota - v.zaplacono > 0
     ORDER BY v.DataWystawienia, v.Typ, v.NrFaktury, v.UID;
$$;
