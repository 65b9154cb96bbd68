-- Issued money stays issued: payments and corrections name their sales document by a key the database keeps.
-- Rows written before the keys existed may point at nothing; the keys are then added unvalidated (new and changed
-- rows are still checked) and validated where the data allows it.

-- A correction that names no sales document leaves the column empty, never an empty text.
UPDATE tblDokTrans SET DokSprz_UID = NULL WHERE DokSprz_UID = '';

ALTER TABLE tblWplatySzcz ADD CONSTRAINT tblWplatySzcz_DokSprzedazy_fk
    FOREIGN KEY (UID_DokSprzedazy) REFERENCES tblDokSprzedazy (UID) ON UPDATE CASCADE NOT VALID;
ALTER TABLE tblDokTrans ADD CONSTRAINT tblDokTrans_DokSprzKorygowany_fk
    FOREIGN KEY (DokSprz_UID) REFERENCES tblDokSprzedazy (UID) ON UPDATE CASCADE NOT VALID;
ALTER TABLE tblDokSprzedazy_Korekty ADD CONSTRAINT tblDokSprzedazy_Korekty_DokSprzedazy_fk
    FOREIGN KEY (UID_DokSprzedazy_K) REFERENCES tblDokSprzedazy (UID) ON UPDATE CASCADE NOT VALID;
CREATE INDEX IF NOT EXISTS tblDokTrans_DokSprzKorygowany ON tblDokTrans (DokSprz_UID);
CREATE INDEX IF NOT EXISTS tblDokSprzedazy_Korekty_K ON tblDokSprzedazy_Korekty (UID_DokSprzedazy_K);

DO $$
DECLARE
    v_fk record;
BEGIN
    FOR v_fk IN SELECT * FROM (VALUES ('tblWplatySzcz', 'tblWplatySzcz_DokSprzedazy_fk'),
                                      ('tblDokTrans', 'tblDokTrans_DokSprzKorygowany_fk'),
                                      ('tblDokSprzedazy_Korekty', 'tblDokSprzedazy_Korekty_DokSprzedazy_fk')) t(tab, fk)
    LOOP
        BEGIN
            EXECUTE format('ALTER TABLE %I VALIDATE CONSTRAINT %I', lower(v_fk.tab), lower(v_fk.fk));
        EXCEPTION WHEN foreign_key_violation THEN
            RAISE NOTICE 'Klucz % zostaje niesprawdzony dla starszych wierszy.', v_fk.fk;
        END;
    END LOOP;
END;
$$;

-- One home currency: the currency list names the home currency by the code of the WAL setting, so a document in
-- the home currency is never taken for a foreign one. The list's złoty row takes that code, and whatever named the
-- złoty by the other code follows it.
DO $$
DECLARE
    v_dom varchar := coalesce((SELECT v.VAR_ValueT FROM toolSysVars v WHERE v.VAR_Group = 'WAL'
                               ORDER BY v.DefaultValue DESC LIMIT 1), 'ZŁ');
BEGIN
    IF upper(v_dom) = 'PLN' OR NOT EXISTS (SELECT 1 FROM tslWaluta w WHERE w.IDWaluty = 'PLN') THEN
        RETURN;
    END IF;
    IF EXISTS (SELECT 1 FROM tslWaluta w WHERE w.IDWaluty = v_dom) THEN
        UPDATE tslKursyWalut SET IDWaluty = v_dom WHERE IDWaluty = 'PLN';
        DELETE FROM tslWaluta WHERE IDWaluty = 'PLN';
    ELSE
        UPDATE tslWaluta SET IDWaluty = v_dom WHERE IDWaluty = 'PLN';
    END IF;
    UPDATE tblDokTrans SET Waluta = v_dom WHERE upper(Waluta) = 'PLN';
    UPDATE tblWplatySzcz SET Waluta = v_dom WHERE upper(Waluta) = 'PLN';
    UPDATE tblKlienciLimityKredytowe SET Waluta = v_dom WHERE upper(Waluta) = 'PLN';
    UPDATE tblKlienci SET DomyslnaWaluta = v_dom WHERE upper(DomyslnaWaluta) = 'PLN';
END;
$$;

-- A receipt sent to the fiscal printer and awaiting the printer's confirmation: written (and committed) before the
-- printer is told to close the receipt, removed when the document is marked fiscalised or the operator confirms
-- that the printer does not hold it. While it stands the receipt is not sent again.
CREATE TABLE tblParagonWyslany (
    UID_DokSprzedazy citext PRIMARY KEY REFERENCES tblDokSprzedazy (UID) ON UPDATE CASCADE,
    Wyslano timestamp(3) NOT NULL DEFAULT localtimestamp(3),
    Suma numeric(19, 4) CHECK (Suma > '-Infinity' AND Suma < 'Infinity'),
    Uzytkownik varchar(128) DEFAULT session_user
);
GRANT SELECT, INSERT, UPDATE, DELETE ON tblParagonWyslany TO kalvero_uzytkownicy;
-- The engine's routines bind and book documents whose rules read these.
GRANT SELECT ON tblParagonWyslany, tblWplatySzcz, tblNoty, tblDokSprzedazy_Korekty, tblDokSprzedazy, tslAsortyment,
    tslZezwoleniaKlienta, tblKlienci TO kalvero_silnik;

-- A receipt sent to the fiscal printer is recorded by the windows that print receipts.
INSERT INTO toolPrawaTabel (Tabela, Name)
SELECT 'tblParagonWyslany', unnest('{miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie}'::text[])
ON CONFLICT DO NOTHING;
