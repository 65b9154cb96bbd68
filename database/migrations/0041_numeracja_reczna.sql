-- A number typed by hand at the top of the range no longer stops the automatic numbering of stock documents, sales
-- documents and orders: each numbering also keeps the last number it gave itself, from which it goes on once a typed
-- number has left nothing after it, and the numbers ahead of it that left their series meanwhile, which it steps
-- over as it steps over the numbers held.
ALTER TABLE toolNumeracjaDok ADD COLUMN OstatniAuto integer NOT NULL DEFAULT 0,
    ADD COLUMN Pominiete integer[] NOT NULL DEFAULT '{}';
UPDATE toolNumeracjaDok SET OstatniAuto = OstatniNr;
ALTER TABLE toolNumeracjaDokSprz ADD COLUMN OstatniAuto integer NOT NULL DEFAULT 0,
    ADD COLUMN Pominiete integer[] NOT NULL DEFAULT '{}';
UPDATE toolNumeracjaDokSprz SET OstatniAuto = OstatniNr;

-- Orders: the same per table, and the row every number of the table is given under.
CREATE TABLE toolNumeracjaZam (
    Tabela varchar(40) PRIMARY KEY,
    OstatniAuto integer NOT NULL DEFAULT 0,
    Pominiete integer[] NOT NULL DEFAULT '{}'
);
REVOKE ALL ON toolNumeracjaZam FROM kalvero_uzytkownicy, PUBLIC;
GRANT SELECT, UPDATE ON toolNumeracjaZam TO kalvero_silnik;

-- An order's number is given by its numbering trigger, which tells a number typed by hand from one to give only
-- while the column has no default of its own: the identity makes way for a sequence the column owns, at the
-- position the identity had.
DO $$
DECLARE
    v_tabela text;
    v_last bigint;
    v_wydany boolean;
BEGIN
    FOREACH v_tabela IN ARRAY ARRAY['tblzamowienia', 'tblzamowieniawlasne'] LOOP
        EXECUTE format('SELECT last_value, is_called FROM %s', pg_get_serial_sequence(v_tabela, 'nr'))
           INTO v_last, v_wydany;
        EXECUTE format('ALTER TABLE %I ALTER COLUMN Nr DROP IDENTITY', v_tabela);
        EXECUTE format('CREATE SEQUENCE %I AS integer OWNED BY %I.Nr', v_tabela || '_nr_seq', v_tabela);
        PERFORM setval(v_tabela || '_nr_seq', v_last, v_wydany);
        EXECUTE format('REVOKE ALL ON SEQUENCE %I FROM kalvero_uzytkownicy, PUBLIC', v_tabela || '_nr_seq');
        EXECUTE format('GRANT SELECT, USAGE, UPDATE ON SEQUENCE %I TO kalvero_silnik', v_tabela || '_nr_seq');
        INSERT INTO toolNumeracjaZam (Tabela, OstatniAuto)
        VALUES (v_tabela, CASE WHEN v_wydany THEN v_last ELSE v_last - 1 END);
    END LOOP;
END;
$$;
GRANT SELECT ON tblZamowienia, tblZamowieniaWlasne TO kalvero_silnik;
