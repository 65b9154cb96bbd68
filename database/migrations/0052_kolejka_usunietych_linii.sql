-- The lines one statement deletes are queued together, a group of them a row of the booking queue: 'U' holds their
-- keys (Linie) in the order deleted and the lock keys of the items they were booked under (Klucze, as Klucz of an
-- 'L' row). A row a line was a tenth of the removal of a small receipt, written and read back at the commit.
ALTER TABLE toolKsiegowanie ADD COLUMN Linie text[] COLLATE "C", ADD COLUMN Klucze bigint[];
ALTER TABLE toolKsiegowanie DROP CONSTRAINT toolKsiegowanie_Rodzaj_check;
ALTER TABLE toolKsiegowanie ADD CONSTRAINT toolKsiegowanie_Rodzaj_check
    CHECK (Rodzaj IN ('T', 'L', 'D', 'S', 'U'));
