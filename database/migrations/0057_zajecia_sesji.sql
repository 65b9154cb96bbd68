-- A session's claims (toolZajecia) name the session by a mark of its own that lives exactly as long as it does: a
-- table the engine makes among the session's temporary objects at its first claim, which the server drops as the
-- session ends. The process number and login alone named also a later session of the same login that the server gave
-- the ended one's process number, which then held the ended session's claims for as long as it lived. A claim made
-- without the mark (by a session of the version before, while this one is being installed) is void.
ALTER TABLE toolZajecia ADD COLUMN Sesja oid NOT NULL DEFAULT 0;
DROP INDEX ix_toolZajecia_Pid;
CREATE INDEX ix_toolZajecia_Sesja ON toolZajecia (Sesja);
