-- The quick sale's save path.

-- The candidate stock documents of a sales document being written are a working list of one session, kept only
-- until the document is saved (the program was designed with a temporary table of the connection for them). They
-- need no write-ahead log: filling the list then costs no flush to disk of its own, and after a crash the list is
-- empty, as a temporary table would be.
ALTER TABLE tblListaDokTrans SET UNLOGGED;
