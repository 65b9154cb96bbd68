-- Orders: a line that the documents counted into its order name has realised what they hold, and no more.
--
-- * The previous upgrade kept every stored realised quantity and put what the counted documents do not explain into
--   what the line realised before documents were counted (ZrealizowanoBO). Where the program had left a wrong figure
--   (a correction of an issue not taken back, an issue line recoded to another item still counted), that error became
--   a fixed amount which no later change of the documents took away. A line is named by its counted documents when a
--   line of a document counted into its order (tblZamowieniaDokumenty) names it (UID_Zrodla), whatever item,
--   warehouse or direction that line has now; a correction names it through the line it corrects. A named line has
--   realised what its documents hold by the rule the engine reckons with (sp_ZamowieniePrzelicz) and nothing before
--   them; only a line no counted document names keeps its stored figure as realised before documents. A line whose
--   documents give back more than they realised (a line cut below its own correction) has realised nothing: the
--   engine, which refuses a count below zero, takes any change that leaves its documents something. An order marked
--   realised that its lines no longer cover is in progress again (or waiting, nothing realised), as the engine marks
--   it. The upgrade tells each line whose realised quantity changes, with both figures, each line whose documents
--   give back more than they realised, and each order no longer realised (tmpUwagiAktualizacji).
DO $$
DECLARE
    v_wylaczone text[];
    v_t text;
BEGIN
    CREATE TEMP TABLE IF NOT EXISTS tmpUwagiAktualizacji (Nr serial, Tekst text) ON COMMIT DROP;
    -- Each order line with its stored figures, whether a counted document names it, and what the lines of its
    -- counted documents and their corrections hold for it: in its warehouse with its item, each with its sign, in the
    -- order's direction (issues for customers' orders, receipts for own orders). Reckoned here, by the rule of the
    -- engine, whose routines are loaded only after the migrations.
    CREATE TEMP TABLE tmpPozycjeZDokumentow ON COMMIT DROP AS
    WITH RECURSIVE rd AS (
        SELECT coalesce((SELECT v.VAR_ValueI FROM toolSysVars v WHERE v.VAR_Group = 'RD' AND v.VAR_Name = 'P'), 1)
                   AS p,
               coalesce((SELECT v.VAR_ValueI FROM toolSysVars v WHERE v.VAR_Group = 'RD' AND v.VAR_Name = 'R'), 2)
                   AS r),
    poz AS (
        SELECT s.UID, s.MainUID AS Zam, z.Nr, s.PozZam, s.WK, s.Indeks, z.Dok_NrMag AS NrMag, -1 AS Znak,
               false AS Wlasna, coalesce(s.IloscZrealizowana, 0) AS Bylo, s.ZrealizowanoBO AS BO
          FROM tblZamowieniaSzcz s JOIN tblZamowienia z ON z.UID = s.MainUID
        UNION ALL
        SELECT s.UID, s.UIDMain, z.Nr, NULL, s.WK, s.Indeks, z.NrMagDostawy, 1, true, coalesce(s.IlZreal, 0),
               s.ZrealizowanoBO
          FROM tblZamowieniaWlasneSzcz s JOIN tblZamowieniaWlasne z ON z.UID = s.UIDMain),
    linie(Poz, UID, Ilosc) AS (
        SELECT p.UID, x.UID,
               p.Znak * CASE k.Rodzaj WHEN rd.p THEN 1 WHEN rd.r THEN -1 ELSE 0 END * x.WskaznikZmiany * x.IloscBrutto
          FROM poz p
          CROSS JOIN rd
          JOIN tblDokTransSzcz x ON x.UID_Zrodla = p.UID AND x.WK = p.WK AND x.Indeks = p.Indeks
          JOIN tblZamowieniaDokumenty d ON d.UID_Dok = x.UID_MainTab AND d.UID_Zam = p.Zam
          JOIN tblDokTrans h ON h.UID = x.UID_MainTab AND h.Nr_Mag = p.NrMag
          JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
        UNION ALL
        SELECT l.Poz, c.UID,
               p.Znak * CASE k.Rodzaj WHEN rd.p THEN 1 WHEN rd.r THEN -1 ELSE 0 END * c.WskaznikZmiany * c.IloscBrutto
          FROM linie l
          CROSS JOIN rd
          JOIN poz p ON p.UID = l.Poz
          JOIN tblDokTransSzcz c ON c.UID_Zrodla = l.UID AND c.WK = p.WK AND c.Indeks = p.Indeks
          JOIN tblDokTrans h ON h.UID = c.UID_MainTab AND h.Nr_Mag = p.NrMag
          JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok)
    SELECT p.UID, p.Zam, p.Nr, p.PozZam, p.Indeks, p.Wlasna, p.Bylo, p.BO,
           EXISTS (SELECT 1 FROM tblDokTransSzcz x
                     JOIN tblZamowieniaDokumenty d ON d.UID_Dok = x.UID_MainTab AND d.UID_Zam = p.Zam
                    WHERE x.UID_Zrodla = p.UID) AS Nazwana,
           coalesce((SELECT sum(l.Ilosc) FROM linie l WHERE l.Poz = p.UID), 0) AS Dokumenty
      FROM poz p;
    -- What each line has after: a named line what its documents hold, nothing when they give back more than they
    -- realised; any other line its stored figure, all of it realised before documents.
    ALTER TABLE tmpPozycjeZDokumentow ADD COLUMN Jest numeric, ADD COLUMN JestBO numeric;
    UPDATE tmpPozycjeZDokumentow t
       SET Jest = CASE WHEN t.Nazwana THEN greatest(t.Dokumenty, 0) ELSE t.Bylo END,
           JestBO = CASE WHEN t.Nazwana THEN 0 ELSE t.Bylo END;
    DELETE FROM tmpPozycjeZDokumentow t WHERE t.Jest = t.Bylo AND t.JestBO = t.BO AND t.Dokumenty >= 0;
    IF NOT EXISTS (SELECT 1 FROM tmpPozycjeZDokumentow) THEN
        RETURN;
    END IF;

    -- The guards of the tables are for their users: they rest while the figures are set as the engine would set them.
    SELECT array_agg(format('%s %I', t.tgrelid::regclass, t.tgname)) INTO v_wylaczone
      FROM pg_trigger t
     WHERE t.tgrelid IN ('tblzamowienia'::regclass, 'tblzamowieniaszcz'::regclass,
                         'tblzamowieniawlasneszcz'::regclass)
       AND NOT t.tgisinternal AND t.tgenabled <> 'D';
    FOREACH v_t IN ARRAY coalesce(v_wylaczone, '{}') LOOP
        EXECUTE format('ALTER TABLE %s DISABLE TRIGGER %s', split_part(v_t, ' ', 1), split_part(v_t, ' ', 2));
    END LOOP;
    UPDATE tblZamowieniaSzcz s SET IloscZrealizowana = t.Jest, ZrealizowanoBO = t.JestBO
      FROM tmpPozycjeZDokumentow t
     WHERE NOT t.Wlasna AND s.UID = t.UID AND (t.Jest <> t.Bylo OR t.JestBO <> t.BO);
    UPDATE tblZamowieniaWlasneSzcz s SET IlZreal = t.Jest, ZrealizowanoBO = t.JestBO
      FROM tmpPozycjeZDokumentow t
     WHERE t.Wlasna AND s.UID = t.UID AND (t.Jest <> t.Bylo OR t.JestBO <> t.BO);
    CREATE TEMP TABLE tmpNieZrealizowane ON COMMIT DROP AS
    WITH z AS (
        UPDATE tblZamowienia z
           SET Status = CASE WHEN EXISTS (SELECT 1 FROM tblZamowieniaSzcz s
                                           WHERE s.MainUID = z.UID AND coalesce(s.IloscZrealizowana, 0) <> 0)
                             THEN 2 ELSE 1 END
         WHERE z.UID IN (SELECT t.Zam FROM tmpPozycjeZDokumentow t WHERE NOT t.Wlasna AND t.Jest <> t.Bylo)
           AND z.Status = 3
           AND (SELECT sum(s.IloscZamawiana - coalesce(s.IloscZrealizowana, 0)) FROM tblZamowieniaSzcz s
                 WHERE s.MainUID = z.UID) > 0
        RETURNING z.UID, z.Status)
    SELECT * FROM z;
    FOREACH v_t IN ARRAY coalesce(v_wylaczone, '{}') LOOP
        EXECUTE format('ALTER TABLE %s ENABLE TRIGGER %s', split_part(v_t, ' ', 1), split_part(v_t, ' ', 2));
    END LOOP;

    -- Customers' orders first, then own orders, each by its number and its lines as the window lists them; an order
    -- no longer realised is told after its lines.
    INSERT INTO tmpUwagiAktualizacji (Tekst)
    SELECT u.Tekst
      FROM (SELECT t.Wlasna, t.Nr, 0 AS Po, coalesce(t.PozZam, '') AS PozZam, t.Indeks, t.UID,
                   format('%s: %s',
                          CASE WHEN t.Wlasna THEN format('Pozycja %s zamówienia własnego nr %s', t.Indeks, t.Nr)
                               WHEN coalesce(t.PozZam, '') = '' THEN format('Pozycja %s zamówienia nr %s', t.Indeks,
                                                                             t.Nr)
                               ELSE format('Pozycja %s (%s) zamówienia nr %s', t.PozZam, t.Indeks, t.Nr) END,
                          CASE WHEN t.Dokumenty < 0
                               THEN format('dokumenty policzone w realizacji zamówienia zwracają więcej, niż '
                                           'zrealizowały (razem %s): zrealizowana ilość jest teraz 0 (była %s).',
                                           replace(trim_scale(t.Dokumenty)::text, '.', ','),
                                           replace(trim_scale(t.Bylo)::text, '.', ','))
                               ELSE format('zrealizowana ilość zmieniona z %s na %s, tyle, ile wykazują dokumenty '
                                           'policzone w realizacji zamówienia.',
                                           replace(trim_scale(t.Bylo)::text, '.', ','),
                                           replace(trim_scale(t.Jest)::text, '.', ',')) END) AS Tekst
              FROM tmpPozycjeZDokumentow t
             WHERE t.Jest <> t.Bylo OR t.Dokumenty < 0
            UNION ALL
            SELECT false, z.Nr, 1, '', '', z.UID,
                   format('Zamówienie nr %s nie jest już zrealizowane: ma teraz stan „%s”.', z.Nr,
                          coalesce((SELECT v.VAR_ValueT FROM toolSysVars v
                                     WHERE v.VAR_Group = 'ZamState' AND v.VAR_ValueI = n.Status
                                     ORDER BY v.ID LIMIT 1),
                                   CASE n.Status WHEN 2 THEN 'W trakcie realizacji' ELSE 'Oczekujące' END))
              FROM tmpNieZrealizowane n JOIN tblZamowienia z ON z.UID = n.UID) u
     ORDER BY u.Wlasna, u.Nr, u.Po, u.PozZam COLLATE "C", u.Indeks COLLATE "C", u.UID COLLATE "C";
END;
$$;
