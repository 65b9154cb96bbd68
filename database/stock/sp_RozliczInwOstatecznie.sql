-- The final settlement of a stocktaking, whole or not at all: the date, codes and numbers are checked and kept in
-- the header, the settlement is computed unless a trial run left it, and the documents are made (through the
-- stock engine, which books them when this transaction commits). Any refusal on the way undoes every step, so a
-- stocktaking is never marked settled without its documents nor the other way round. The batch variant follows the
-- header's WgPartii.
CREATE OR REPLACE FUNCTION sp_RozliczInwOstatecznie(p_ID integer, p_DataDok date, p_KodDokPrz smallint,
                                                    p_NrDokPrz text, p_KodDokRoz smallint, p_NrDokRoz text)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    h tblInwWykaz;
    o record;
BEGIN
    PERFORM sp_PrawoZapisu('tblInwWykaz');
    PERFORM Fn_SprawdzDate(p_DataDok);
    h := sp_Inw_Naglowek(p_ID, 'ponowne rozliczenie');
    IF p_DataDok IS NULL OR p_KodDokPrz IS NULL OR p_KodDokRoz IS NULL
       OR coalesce(trim(p_NrDokPrz), '') !~ '^[0-9]{1,9}$' OR coalesce(trim(p_NrDokRoz), '') !~ '^[0-9]{1,9}$' THEN
        RAISE EXCEPTION USING ERRCODE = 'KV205',
            MESSAGE = 'Rozliczenie wymaga daty oraz kodów i numerów dokumentu przychodu i rozchodu.';
    END IF;
    SELECT * INTO o FROM tblOkresySpraw WHERE Symbol = h.Symbol;
    IF FOUND AND (p_DataDok < o.DataOd OR p_DataDok > o.DataDo) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV208',
            MESSAGE = format('Data rozliczenia %s leży poza okresem %s (%s - %s).', to_char(p_DataDok, 'DD-MM-YYYY'),
                             o.Symbol, to_char(o.DataOd, 'DD-MM-YYYY'), to_char(o.DataDo, 'DD-MM-YYYY'));
    END IF;
    IF NOT EXISTS (SELECT 1 FROM tblInwRozliczenie WHERE ID = p_ID) THEN
        PERFORM sp_RozliczInw_Licz(p_ID, h.WgPartii);
    END IF;
    UPDATE tblInwWykaz SET DataDok = p_DataDok, KodDokPrz = p_KodDokPrz, NrDokPrz = trim(p_NrDokPrz),
                           KodDokRoz = p_KodDokRoz, NrDokRoz = trim(p_NrDokRoz), Aktualizacja = localtimestamp(3)
     WHERE ID = p_ID;
    PERFORM sp_DokumInw_Wykonaj(p_ID, h.WgPartii);
END;
$$;
