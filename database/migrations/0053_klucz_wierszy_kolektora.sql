-- A data-collector file's claim is keyed on what the file books, its lines as read, so that the same lines saved
-- again by an editor (other line ends, no last line end, a byte-order mark) are known as booked. Claims written
-- before were keyed on the file's bytes: they keep that key, marked 'B', and a booking finds them by its file's
-- bytes as well; claims written from now on are marked 'W'. A key of lines equal to a key of bytes is the same
-- lines, so one uniqueness holds for both.
ALTER TABLE tblPlikiKolektora ADD COLUMN Klucz char(1) NOT NULL DEFAULT 'B' CHECK (Klucz IN ('B', 'W'));
ALTER TABLE tblPlikiKolektora ALTER COLUMN Klucz SET DEFAULT 'W';
-- The claim locks the stocktaking it books into before its key's reference shares that row, as it locks a stock
-- document, so that collectors booked side by side queue there instead of deadlocking at their first lines.
GRANT UPDATE (Aktualizacja) ON tblInwWykaz TO kalvero_silnik;
