-- The register of invoice duplicates: the parameter window writes a row when a duplicate is printed,
-- the duplicate browser lists and deletes them, and the invoice printout names the duplicate's number.
CREATE TABLE tslDuplikaty (
    UID citext PRIMARY KEY DEFAULT ('{' || upper(gen_random_uuid()::text) || '}') CHECK (length(UID) <= 40),
    FaUID citext NOT NULL,
    -- Running number of the duplicates of one invoice, given by the database.
    NrDuplikatu integer NOT NULL DEFAULT 0,
    Data date NOT NULL,
    Uzytkownik varchar(128) DEFAULT current_user,
    Aktualizacja timestamp(3) NOT NULL DEFAULT localtimestamp(3)
);
CREATE INDEX tslDuplikaty_FaUID ON tslDuplikaty (FaUID, Data);
