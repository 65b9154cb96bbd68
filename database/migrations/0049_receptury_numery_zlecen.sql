-- Recipes, production-order numbers and clients' own codes, as their routines now read them.
--
-- A recipe's unit type is 0 (the product's unit) or 1 (a kilogram of product); the types stored otherwise were read
-- as kilograms, and keep that meaning.
UPDATE tblReceptury SET TypJM = 1 WHERE TypJM NOT IN (0, 1);

-- Production-order numbers are read as the user sees them: blanks and tabs at either end are no part of a number,
-- and a tab inside reads as a blank. Numbers saved otherwise are kept so, unless another order's number reads the
-- same (such orders are kept apart by a later migration). A number with documents keeps them: they are found by the
-- same reading.
DO $$
DECLARE
    v_straz boolean := EXISTS (SELECT 1 FROM pg_trigger t WHERE t.tgrelid = 'tslnryzlecen'::regclass
                                                            AND t.tgname = 'tr_tslnryzlecen_dokumenty');
BEGIN
    IF v_straz THEN
        ALTER TABLE tslNryZlecen DISABLE TRIGGER tr_tslNryZlecen_Dokumenty;
    END IF;
    UPDATE tslNryZlecen n SET NrZlecenia = btrim(translate(n.NrZlecenia::text, E'\t', ' '))
     WHERE n.NrZlecenia::text <> btrim(translate(n.NrZlecenia::text, E'\t', ' '))
       AND btrim(translate(n.NrZlecenia::text, E'\t', ' ')) <> ''
       AND NOT EXISTS (SELECT 1 FROM tslNryZlecen o
                        WHERE o.UID <> n.UID
                          AND lower(btrim(translate(o.NrZlecenia::text, E'\t', ' ')))
                              = lower(btrim(translate(n.NrZlecenia::text, E'\t', ' '))));
    IF v_straz THEN
        ALTER TABLE tslNryZlecen ENABLE TRIGGER tr_tslNryZlecen_Dokumenty;
    END IF;
END;
$$;

-- Stock lines and headers found by an order's number in that reading.
DROP INDEX IF EXISTS tblDokTransSzcz_NrZleceniaKlucz;
DROP INDEX IF EXISTS tblDokTrans_NrZleceniaKlucz;
CREATE INDEX tblDokTransSzcz_NrZleceniaKlucz ON tblDokTransSzcz (lower(btrim(translate(NrZlecenia, E'\t', ' '))))
    WHERE NrZlecenia <> '';
CREATE INDEX tblDokTrans_NrZleceniaKlucz ON tblDokTrans (lower(btrim(translate(NrZlecenia, E'\t', ' '))))
    WHERE NrZlecenia <> '';
