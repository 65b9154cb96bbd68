-- The program's own bookkeeping: which schema version a database has.
CREATE EXTENSION IF NOT EXISTS citext;

CREATE TABLE toolSysVersion (
    ID serial PRIMARY KEY,
    NrGlowny integer NOT NULL,
    NrPodrzedny_1 integer NOT NULL,
    NrPodrzedny_2 integer NOT NULL,
    DEL smallint NOT NULL DEFAULT 0,
    DataAktualizacji timestamp NOT NULL DEFAULT now(),
    SkrotProcedur text
);
