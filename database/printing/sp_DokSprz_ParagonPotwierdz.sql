-- The operator's answer for a receipt awaiting the printer's confirmation: the printer holds it (the document is
-- marked fiscalised, once) or it does not (the record goes and the receipt may be printed). Refused when the receipt
-- awaits nothing.
CREATE OR REPLACE FUNCTION sp_DokSprz_ParagonPotwierdz(p_UID varchar, p_Wydrukowany boolean)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    PERFORM sp_PrawoZapisu('tblParagonWyslany', 'tblDokTransSzcz');
    PERFORM 1 FROM tblParagonWyslany w WHERE w.UID_DokSprzedazy = p_UID::citext FOR UPDATE;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV338', MESSAGE = 'Paragon nie czeka na potwierdzenie wydruku.',
            DETAIL = format('Dokument %s.', p_UID);
    END IF;
    IF p_Wydrukowany THEN
        PERFORM sp_DokSprz_DrukarkaFiskalna(p_UID, 1);
    END IF;
    DELETE FROM tblParagonWyslany WHERE UID_DokSprzedazy = p_UID::citext;
END;
$$;
