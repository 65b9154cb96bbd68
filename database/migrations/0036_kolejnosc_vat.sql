-- The place of a VAT rate in every list of rates: the rates that are numbers in numeric order (0, 5, 8, 23), the
-- rates named by a word ("zw", "np") after them. The database keeps it from the rate itself, so a list ordered by
-- it and then by the rate reads the same in every window.
ALTER TABLE tslVAT
    ADD COLUMN IF NOT EXISTS Kolejnosc numeric NOT NULL
        GENERATED ALWAYS AS (CASE WHEN btrim(VAT) ~ '^[0-9]{1,3}([.,][0-9]{1,4})?$'
                                  THEN replace(btrim(VAT), ',', '.')::numeric
                                  ELSE 1000 END) STORED
        CHECK (Kolejnosc > '-Infinity' AND Kolejnosc < 'Infinity');

-- The shared rates list reads in that order straight from an index.
DROP INDEX IF EXISTS tslVAT_Aktualny;
CREATE INDEX IF NOT EXISTS tslVAT_Aktualny ON tslVAT (Aktualny DESC, Kolejnosc, VAT);
