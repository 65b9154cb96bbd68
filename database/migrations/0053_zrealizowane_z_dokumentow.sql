-- Orders and production: what was realised is reckoned from the documents; recipes' yields are above 0.
--
-- * A realised quantity is reckoned from the documents that realise it (sp_ZamowieniePrzelicz) instead of being kept
--   by differences. What an order line realised before documents were counted into orders stays its own, apart from
--   them: ZrealizowanoBO holds what the documents counted do not explain, so no realised quantity changes here.
ALTER TABLE tblZamowieniaSzcz ADD COLUMN ZrealizowanoBO numeric(15, 3) NOT NULL DEFAULT 0;
ALTER TABLE tblZamowieniaWlasneSzcz ADD COLUMN ZrealizowanoBO numeric(15, 3) NOT NULL DEFAULT 0;
-- Lines are found by what they name, so that a line changed reckons only the order lines it counts into.
CREATE INDEX tblDokTransSzcz_UID_Zrodla ON tblDokTransSzcz (UID_Zrodla) WHERE UID_Zrodla IS NOT NULL;
-- A counted document that is gone counts nothing; one deleted from now on takes its count with it.
DELETE FROM tblZamowieniaDokumenty d WHERE NOT EXISTS (SELECT 1 FROM tblDokTrans h WHERE h.UID = d.UID_Dok);
ALTER TABLE tblZamowieniaDokumenty ADD CONSTRAINT tblZamowieniaDokumenty_Dok
    FOREIGN KEY (UID_Dok) REFERENCES tblDokTrans (UID) ON DELETE CASCADE ON UPDATE CASCADE;
-- What the lines of the counted documents hold for each order line, by the rule the engine reckons it with: the
-- lines of its order's documents naming it with its item, and the lines correcting them, in its warehouse, each
-- with its sign, in the order's direction (issues for customers' orders, receipts for own orders).
CREATE TEMP TABLE tmpPoliczone ON COMMIT DROP AS
WITH RECURSIVE rd AS (
    SELECT coalesce((SELECT v.VAR_ValueI FROM toolSysVars v WHERE v.VAR_Group = 'RD' AND v.VAR_Name = 'P'), 1) AS p,
           coalesce((SELECT v.VAR_ValueI FROM toolSysVars v WHERE v.VAR_Group = 'RD' AND v.VAR_Name = 'R'), 2) AS r),
poz AS (
    SELECT s.UID, s.MainUID AS Zam, s.WK, s.Indeks, z.Dok_NrMag AS NrMag, -1 AS Znak, false AS Wlasna
      FROM tblZamowieniaSzcz s JOIN tblZamowienia z ON z.UID = s.MainUID
    UNION ALL
    SELECT s.UID, s.UIDMain, s.WK, s.Indeks, z.NrMagDostawy, 1, true
      FROM tblZamowieniaWlasneSzcz s JOIN tblZamowieniaWlasne z ON z.UID = s.UIDMain),
linie(Poz, Wlasna, UID, Ilosc) AS (
    SELECT p.UID, p.Wlasna, x.UID,
           p.Znak * CASE k.Rodzaj WHEN rd.p THEN 1 WHEN rd.r THEN -1 ELSE 0 END * x.WskaznikZmiany * x.IloscBrutto
      FROM poz p
      CROSS JOIN rd
      JOIN tblDokTransSzcz x ON x.UID_Zrodla = p.UID AND x.WK = p.WK AND x.Indeks = p.Indeks
      JOIN tblZamowieniaDokumenty d ON d.UID_Dok = x.UID_MainTab AND d.UID_Zam = p.Zam
      JOIN tblDokTrans h ON h.UID = x.UID_MainTab AND h.Nr_Mag = p.NrMag
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok
    UNION ALL
    SELECT l.Poz, l.Wlasna, c.UID,
           p.Znak * CASE k.Rodzaj WHEN rd.p THEN 1 WHEN rd.r THEN -1 ELSE 0 END * c.WskaznikZmiany * c.IloscBrutto
      FROM linie l
      CROSS JOIN rd
      JOIN poz p ON p.UID = l.Poz
      JOIN tblDokTransSzcz c ON c.UID_Zrodla = l.UID AND c.WK = p.WK AND c.Indeks = p.Indeks
      JOIN tblDokTrans h ON h.UID = c.UID_MainTab AND h.Nr_Mag = p.NrMag
      JOIN tslKodyDok k ON k.Nr_Mag = h.Nr_Mag AND k.KodDok = h.KodDok)
SELECT l.Poz, l.Wlasna, sum(l.Ilosc) AS Ilosc FROM linie l GROUP BY l.Poz, l.Wlasna;
UPDATE tblZamowieniaSzcz s SET ZrealizowanoBO = coalesce(s.IloscZrealizowana, 0) - coalesce(p.Ilosc, 0)
  FROM tblZamowieniaSzcz t LEFT JOIN tmpPoliczone p ON p.Poz = t.UID AND NOT p.Wlasna
 WHERE t.UID = s.UID AND coalesce(s.IloscZrealizowana, 0) <> coalesce(p.Ilosc, 0);
UPDATE tblZamowieniaWlasneSzcz s SET ZrealizowanoBO = coalesce(s.IlZreal, 0) - coalesce(p.Ilosc, 0)
  FROM tblZamowieniaWlasneSzcz t LEFT JOIN tmpPoliczone p ON p.Poz = t.UID AND p.Wlasna
 WHERE t.UID = s.UID AND coalesce(s.IlZreal, 0) <> coalesce(p.Ilosc, 0);
-- The engine counts into orders under their locks, and takes an order that its documents no longer cover out of
-- "realised".
GRANT UPDATE (Status) ON tblZamowienia TO kalvero_silnik;

-- * A yield of 0 % was read as 100 %: it is stored as the 100 % it was read as, and refused from now on.
UPDATE tblRecepturySzcz SET Wydajnosc = 100 WHERE Wydajnosc = 0;
UPDATE tslSzablonReceptury_Szcz SET Wydajnosc = 100 WHERE Wydajnosc = 0;
