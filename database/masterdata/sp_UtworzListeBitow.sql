-- Provides the 64 group-bit rows of a grouped table (items or clients); existing rows and their names stay.
CREATE OR REPLACE FUNCTION sp_UtworzListeBitow(p_Tabela varchar)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    v_tabela varchar;
BEGIN
    v_tabela := CASE lower(trim(p_Tabela)) WHEN 'tblkartop' THEN 'tblKartOp' WHEN 'tblklienci' THEN 'tblKlienci' END;
    IF v_tabela IS NULL THEN
        RAISE EXCEPTION 'Tabela "%" nie ma grup', p_Tabela USING ERRCODE = '22023';
    END IF;
    -- Opening the groups of a table writes nothing once they are there, so a read-only login may open them.
    IF (SELECT count(*) FROM tslGrupy g WHERE g.Tabela = v_tabela AND g.NrBitu BETWEEN 0 AND 63) < 64 THEN
        PERFORM sp_PrawoZapisu('tslGrupy');
        INSERT INTO tslGrupy (Tabela, NrBitu, Waga)
        SELECT v_tabela, n, 1::bigint << n FROM generate_series(0, 63) n
        ON CONFLICT (Tabela, NrBitu) DO NOTHING;
    END IF;
END;
$$;
