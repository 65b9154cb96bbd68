-- Reprices the lines of a sales document's stock documents. The lines of one item (by the firm's own item code, never
-- the client's code of it) whose leading price, discount and VAT equal the old values get the new values given (NULL:
-- unchanged); with p_AllItems only the discount changes, on every line of the document. The leading price is the
-- kind's (gross for the receipt kinds); the other price is derived from it at the line's rate. Refused for a login
-- without full rights to the sales documents.
CREATE OR REPLACE FUNCTION sp_DokTransSzczUpdateWithDelete(
    p_UID text, p_WK integer, p_Indeks text, p_OldCN numeric, p_OldCB numeric, p_OldU numeric, p_OldV text,
    p_NewCN numeric, p_NewCB numeric, p_NewU numeric, p_NewV text, p_AllItems boolean)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_typ text;
    v_brutto boolean;
    v_n integer;
BEGIN
    PERFORM sp_SprawdzPrawoZapisu('miTB_DokSprzedazy');
    SELECT d.Typ INTO v_typ FROM tblDokSprzedazy d WHERE d.UID = p_UID::citext;
    IF NOT FOUND THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008', MESSAGE = format('Nie ma dokumentu sprzedaży %s.', p_UID);
    END IF;
    IF p_NewU IS NOT NULL AND (p_NewU::text IN ('NaN', 'Infinity', '-Infinity') OR abs(p_NewU) > 1000000) THEN
        RAISE EXCEPTION USING ERRCODE = '22003', MESSAGE = 'Upust musi leżeć między -1000000 a 1000000.';
    END IF;
    IF coalesce(p_NewCN, 0) < 0 OR coalesce(p_NewCB, 0) < 0 THEN
        RAISE EXCEPTION USING ERRCODE = '22003', MESSAGE = 'Cena nie może być ujemna.';
    END IF;
    IF p_NewV IS NOT NULL AND NOT EXISTS (SELECT 1 FROM tslVAT t WHERE t.VAT = upper(trim(p_NewV))) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV008', MESSAGE = format('Nie ma stawki VAT %s.', p_NewV);
    END IF;
    v_brutto := Fn_TypDokSprzBrutto(v_typ);

    IF p_AllItems THEN
        UPDATE tblDokTransSzcz s SET UpustProcent = coalesce(p_NewU, s.UpustProcent)
          FROM tblDokTrans h
         WHERE h.UID = s.UID_MainTab AND h.UID_DokSprzedazy = p_UID::citext;
        GET DIAGNOSTICS v_n = ROW_COUNT;
        RETURN v_n;
    END IF;

    WITH n AS (
        SELECT s.UID, coalesce(upper(trim(p_NewV)), s.VAT) AS vat,
               CASE WHEN v_brutto THEN coalesce(p_NewCB, s.CenaBrutto) ELSE coalesce(p_NewCN, s.Cena) END AS cena
          FROM tblDokTransSzcz s JOIN tblDokTrans h ON h.UID = s.UID_MainTab
         WHERE h.UID_DokSprzedazy = p_UID::citext AND s.WK = p_WK AND s.Indeks = p_Indeks::citext
           AND (p_OldCN IS NULL OR v_brutto OR s.Cena = p_OldCN)
           AND (p_OldCB IS NULL OR NOT v_brutto OR s.CenaBrutto = p_OldCB)
           AND (p_OldU IS NULL OR coalesce(s.UpustProcent, 0) = p_OldU)
           AND (p_OldV IS NULL OR s.VAT = upper(trim(p_OldV)))
    )
    UPDATE tblDokTransSzcz s
       SET VAT = n.vat,
           UpustProcent = coalesce(p_NewU, s.UpustProcent),
           Cena = CASE WHEN v_brutto THEN round(n.cena / (1 + coalesce(Fn_StawkaVAT(n.vat), 0) / 100), 2)
                       ELSE n.cena END,
           CenaBrutto = CASE WHEN v_brutto THEN n.cena
                             ELSE round(n.cena * (1 + coalesce(Fn_StawkaVAT(n.vat), 0) / 100), 2) END
      FROM n WHERE n.UID = s.UID;
    GET DIAGNOSTICS v_n = ROW_COUNT;
    RETURN v_n;
END;
$$;
