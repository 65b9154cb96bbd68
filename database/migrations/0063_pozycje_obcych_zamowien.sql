-- A stock line names an order's line only in a document counted into that order.
--
-- * Until now nothing checked what a stock line named, and a line of a document counted into one order could name a
--   line of any other order, which then kept its item and order for good. From now on such a line is refused as it
--   is written, moved or re-pointed (tr_ZamowienieDokumentu), and the order's side is held only by the documents
--   counted into its own order (tr_ZamowienieZrealizowane). The lines that name another order's line already are
--   left as they are: they never counted into that order, nothing of its figures changes, and they hold its lines
--   no longer. Each document holding such lines is told (tmpUwagiAktualizacji), so that whoever wrote them may look
--   at it; clearing what they name would change documents that may be approved or sent to the accounting program.
DO $$
BEGIN
    CREATE TEMP TABLE IF NOT EXISTS tmpUwagiAktualizacji (Nr serial, Tekst text) ON COMMIT DROP;
    INSERT INTO tmpUwagiAktualizacji (Tekst)
    SELECT format('Dokument o kodzie %s nr %s w magazynie %s jest policzony w realizacji zamówienia%s nr %s, a jego '
                  'pozycje (%s) wskazują pozycje zamówienia%s nr %s: nie liczą się one w realizacji tamtego zamówienia '
                  'i nie blokują już zmian jego pozycji.',
                  u.KodDok, u.Nr_dokum, u.Nr_Mag, u.WlasneDok, u.NrDok, u.Linie, u.WlasneObce, u.NrObce)
      FROM (SELECT h.UID, h.Nr_Mag, h.KodDok, h.Nr_dokum,
                   CASE WHEN zd.UID IS NULL THEN ' własnego' ELSE '' END AS WlasneDok,
                   coalesce(zd.Nr, wd.Nr) AS NrDok,
                   CASE WHEN s.UID IS NULL THEN ' własnego' ELSE '' END AS WlasneObce,
                   coalesce(zs.Nr, ws.Nr) AS NrObce, count(*) AS Linie
              FROM tblDokTransSzcz x
              JOIN tblZamowieniaDokumenty d ON d.UID_Dok = x.UID_MainTab
              JOIN tblDokTrans h ON h.UID = x.UID_MainTab
              LEFT JOIN tblZamowienia zd ON zd.UID = d.UID_Zam
              LEFT JOIN tblZamowieniaWlasne wd ON wd.UID = d.UID_Zam
              LEFT JOIN tblZamowieniaSzcz s ON s.UID = x.UID_Zrodla
              LEFT JOIN tblZamowieniaWlasneSzcz w ON w.UID = x.UID_Zrodla
              LEFT JOIN tblZamowienia zs ON zs.UID = s.MainUID
              LEFT JOIN tblZamowieniaWlasne ws ON ws.UID = w.UIDMain
             WHERE x.UID_Zrodla IS NOT NULL AND (s.UID IS NOT NULL OR w.UID IS NOT NULL)
               AND d.UID_Zam <> coalesce(s.MainUID, w.UIDMain)
             GROUP BY h.UID, h.Nr_Mag, h.KodDok, h.Nr_dokum, zd.UID, zd.Nr, wd.Nr, s.UID IS NULL, zs.Nr, ws.Nr) u
     ORDER BY u.Nr_Mag, u.KodDok, u.Nr_dokum, u.UID COLLATE "C", u.WlasneObce, u.NrObce;
END;
$$;
