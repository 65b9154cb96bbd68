-- The database's guard, second round.
--
-- * The settings that decide what the engine, the prices and the numbering do (document directions, issue methods,
--   document functions, card-file kinds, price-list types, the home currency, sales document kinds) are changed by
--   server administrators only: the guard trigger of toolSysVars reads this list.
INSERT INTO toolSysVarsAdmin (VAR_Group)
VALUES ('RD'), ('MR'), ('FD'), ('KMag'), ('TC'), ('WAL'), ('DokSp')
ON CONFLICT DO NOTHING;

-- * Sequences. A later grant on all sequences handed back to logins what the engine's tables had taken away: a
--   login draws numbers only from the sequences of tables it may insert into, and sets none.
REVOKE UPDATE ON ALL SEQUENCES IN SCHEMA public FROM kalvero_uzytkownicy, PUBLIC;
ALTER DEFAULT PRIVILEGES IN SCHEMA public REVOKE UPDATE ON SEQUENCES FROM kalvero_uzytkownicy;
DO $$
DECLARE
    r record;
BEGIN
    FOR r IN SELECT s.oid::regclass AS seq
               FROM pg_class s
               JOIN pg_namespace n ON n.oid = s.relnamespace
               JOIN pg_depend d ON d.classid = 'pg_class'::regclass AND d.objid = s.oid
                              AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i')
              WHERE s.relkind = 'S' AND n.nspname = 'public'
                AND NOT has_table_privilege('kalvero_uzytkownicy', d.refobjid, 'INSERT') LOOP
        EXECUTE format('REVOKE ALL ON SEQUENCE %s FROM kalvero_uzytkownicy, PUBLIC', r.seq);
    END LOOP;
END;
$$;
-- Correcting notes are numbered inside sp_DodajNote, which runs as the engine's role.
GRANT SELECT, INSERT ON tblNoty TO kalvero_silnik;

-- * Rights on every write path. A login writes a table only with full rights to a menu item whose window writes
--   it (the item '*': any login, for its own notes, trace, printed duplicates and settings). A statement trigger
--   on every table logins can write consults this map (tr_PrawoZapisu, attached when the routines are loaded, so
--   later tables get it too and are refused to ordinary logins until they are mapped), and every routine that
--   writes checks the tables it writes at its start (sp_PrawoZapisu). Only administrators change the map.
CREATE TABLE toolPrawaTabel (
    Tabela citext NOT NULL,
    Name citext NOT NULL,
    PRIMARY KEY (Tabela, Name)
);
REVOKE INSERT, UPDATE, DELETE, TRUNCATE ON toolPrawaTabel FROM kalvero_uzytkownicy, PUBLIC;
GRANT SELECT ON toolPrawaTabel TO kalvero_uzytkownicy, kalvero_silnik;
GRANT SELECT ON toolSysMenuUz TO kalvero_silnik;

INSERT INTO toolPrawaTabel (Tabela, Name)
SELECT t.t, unnest(t.n)
  FROM (VALUES
    -- Documents.
    ('tblDokTrans', '{miTB_DokList,miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie,miTB_KopiowanieFaktur,miTB_FakturyCykliczne,miTB_TworzWzZWirt,miTB_Inw,miTB_ZmianaCenyEW}'::text[]),
    ('tblDokTransSzcz', '{miTB_DokList,miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie,miTB_KopiowanieFaktur,miTB_FakturyCykliczne,miTB_TworzWzZWirt,miTB_Inw,miTB_ZmianaCenyEW}'),
    ('tblDokSprzedazy', '{miTB_DokList,miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie,miTB_KopiowanieFaktur,miTB_FakturyCykliczne,miTB_TworzWzZWirt}'),
    ('tblDokSprzedazy_Korekty', '{miTB_DokList,miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie}'),
    ('tblNoty', '{miTB_DokSprzedazy,miTB_PrzegladNot}'),
    ('tblRozliczenieZaliczek', '{miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie}'),
    ('tslUdzieloneUpusty', '{miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie,miTB_KopiowanieFaktur,miTB_FakturyCykliczne}'),
    ('tblUpustyKlientaSzcz', '{miTB_UpustyKlientaSzcz,miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie}'),
    ('tblFakturyCykliczne', '{miTB_FakturyCykliczne}'),
    ('tblWplaty', '{miTB_Wplaty,miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie}'),
    ('tblWplatySzcz', '{miTB_Wplaty,miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie}'),
    ('tslKasa', '{miTB_Wplaty}'),
    ('tblRejZakupu', '{miTB_RejZakupu}'),
    ('tblRejZakupuSzcz', '{miTB_RejZakupu}'),
    ('tblRejZakupuWplaty', '{miTB_RejZakupu}'),
    ('tblInwWykaz', '{miTB_Inw}'),
    ('tblInwSpis', '{miTB_Inw}'),
    ('tblInwRozliczenie', '{miTB_Inw}'),
    ('tblLokacje_Stany', '{miTB_Inw,miTB_StanyMag,miTB_DokList}'),
    ('tblAutoryzacjaKredytu', '{miTB_Klienci,miTB_DokList,miTB_DokSprzedazy,miTB_SzybkaFaktura,miFakturowanie}'),
    ('tblKlienciIndeksyWydane', '{miTB_Klienci,miTB_DokList,miTB_FakturyCykliczne}'),
    ('tblEtykietaPaletyLog', '{miTB_DokList,miTB_DokSprzedazy,miTB_SzybkaFaktura}'),
    ('tblOpakDef', '{miTB_KartOp,miTB_DokList}'),
    ('tblKartSeria', '{miTB_KartSeria,miTB_KartOp,miTB_DokList}'),
    ('tblZamowienia', '{miTB_Zamowienia,miTB_ZamowieniaWlasne}'),
    ('tblZamowieniaSzcz', '{miTB_Zamowienia,miTB_ZamowieniaWlasne}'),
    -- Master data.
    ('tblKartOp', '{miTB_KartOp}'),
    ('tblReceptury', '{miTB_KartOp}'),
    ('tblRecepturySzcz', '{miTB_KartOp}'),
    ('tslSzablonReceptury', '{miTB_KartOp}'),
    ('tblZamienniki', '{miTB_KartOp}'),
    ('tslNazwyIndeksow', '{miTB_KartOp}'),
    ('tblKartPom', '{miTB_KartOp,miSL_Kolory,miTB_StanyMag}'),
    ('tblCennik', '{miTB_Cennik,miTB_Cennik_test}'),
    ('tblKlienci', '{miTB_Klienci}'),
    ('fktKlienci_uwagi', '{miTB_Klienci}'),
    ('tblKlienciStaleIndeksy', '{miTB_Klienci}'),
    ('tblKlienciLimityKredytowe', '{miTB_Klienci}'),
    ('tblLimityWaznosciTowaru', '{miTB_Klienci}'),
    ('tblUprawnioneOsoby', '{miTB_UpOdbioru,miTB_Klienci}'),
    ('tblUprawnionePojazdy', '{miTB_UpOdbioru,miTB_Klienci}'),
    ('tblUpustyKlienta', '{miTB_UpustyKlienta,miTB_Klienci}'),
    ('tslObceIndeksy', '{miSL_ObceIndeksy,miTB_DokList}'),
    ('tslBanki', '{miSL_BankiWlasne,miTB_Klienci}'),
    ('tblWzorce', '{miTB_Wzorce}'),
    ('tblFormatIndeksu', '{miTB_FormatIndeksu}'),
    ('tblFormatIndeksuLista', '{miTB_FormatIndeksu}'),
    ('tblFormatIndeksuZSLP', '{miSL_FormatIndeksuZSLP}'),
    ('tblFormatIndeksuZSLPLista', '{miSL_FormatIndeksuZSLP}'),
    ('tblOkresySpraw', '{miTB_OkresySpraw}'),
    ('tblPracownicy', '{miSL_Pracownicy}'),
    ('tblPM_Prognoza', '{miTB_PM_Prognoza}'),
    ('tslNryZlecen', '{miSL_NryZlecen}'),
    ('tslNryZlecenSzcz', '{miSL_NryZlecen}'),
    ('tslPromocje', '{miSL_Promocje}'),
    ('tslPromocjeSzcz', '{miSL_Promocje}'),
    ('tslMagazyn', '{miSL_Magazyn}'),
    ('tslKartMag', '{miSL_KartMag}'),
    ('tslKodyDok', '{miSL_KodyDok}'),
    ('tslFunkcjeDok', '{miSL_FnDok}'),
    ('tslKraje', '{miSL_Kraje}'),
    ('tslWaluta', '{miSL_Waluta}'),
    ('tslKursyWalut', '{miSL_KursyWalut}'),
    ('tslBankiWlasne', '{miSL_BankiWlasne}'),
    ('tslVAT', '{miSL_VAT}'),
    ('tslJednostkaMiary', '{miSL_JM}'),
    ('tslKontaKsiegowe', '{miSL_KontaKsieg}'),
    ('tslGrupy', '{miSL_Grupy}'),
    ('tslAsortyment', '{miSL_Asortyment}'),
    ('tslRodzajeTowarow', '{miSL_RodzajeTowarow}'),
    ('tslStatusTowaru', '{miSL_StatusTowaru}'),
    ('tslKWIU', '{miSL_KWiU}'),
    ('tslKolory', '{miSL_Kolory}'),
    ('tslSkladoweIndeksu', '{miSL_SkladoweIndeksu}'),
    ('tslSkladoweIndeksuSzcz', '{miSL_SkladoweIndeksu}'),
    ('tslFunkcjeCech', '{miSL_FnCech}'),
    ('tslNormy', '{miSL_Normy}'),
    ('tslTypyKlientow', '{miSL_TypyKL}'),
    ('tslBlokadaKlienta', '{miSL_BlokadaKlienta}'),
    ('tslStatusKlienta', '{miSL_StatusKlienta}'),
    ('tslSegmenty', '{miSL_Segmenty}'),
    ('tslRegiony', '{miSL_Regiony}'),
    ('tslTrasy', '{miSL_Trasy}'),
    ('tslAkwizytorzy', '{miSL_Akwizytorzy}'),
    ('tslAkwizytorzySzcz', '{miSL_Akwizytorzy}'),
    ('tslZezwoleniaKlienta', '{miSL_ZezwoleniaKlienta}'),
    ('tslOdbWew', '{miSL_OdbWew}'),
    ('tslKierunkiRozchodu', '{miSL_KierunkiRozchodu}'),
    ('tslRodzajeTransportu', '{miSL_RodzajeTransportu}'),
    ('tslSposobyZaplat', '{miSL_SposobyZap}'),
    ('tslUpusty', '{miSL_Upusty}'),
    ('tslCentraSprzedazy', '{miSL_CentraSprzedazy}'),
    ('fksKodRodzajuTransportu', '{miFKS_KodRodzajuTransportu}'),
    ('fksKodTransakcjiWew', '{miFKS_KodTransakcjiWew}'),
    ('fksKodWarunkowDostaw', '{miFKS_KodWarunkowDostaw}'),
    ('fksKodPCN', '{miFKS_KodTowaru}'),
    ('tslTypPrzestoju', '{miSL_TypPrzestoju}'),
    ('tslFunduszeRozwoju', '{miSL_FunduszeRozwoju}'),
    ('tslGminy', '{miTB_Gminy}'),
    ('tslGminyTerytoria', '{miTB_Terytoria}'),
    -- A login's own: notes, the trace of its changes, printed duplicates, and the settings (those that change
    -- what the engine does are guarded for administrators by their own trigger).
    ('toolNotes', '{*}'),
    ('toolTraceChanges', '{*}'),
    ('tblKartOpObj', '{miTB_KartOp}'),
    ('tblKlienciObj', '{miTB_Klienci}'),
    ('tslDuplikaty', '{*}'),
    ('toolSysVars', '{*}')
  ) AS t(t, n);
