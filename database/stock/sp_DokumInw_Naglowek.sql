-- A settlement document's header under a code of function 9 of the stocktaking's warehouse and direction
-- (p_Kier 'P' receipt, 'R' issue), with the number given; refused when the code is not such a code or the number is
-- taken in that code and year. With p_Utworz false it only checks, and returns NULL.
CREATE OR REPLACE FUNCTION sp_DokumInw_Naglowek(h tblInwWykaz, p_Kod smallint, p_Nr text, p_Kier char(1),
                                                p_Waluta varchar, p_Opis varchar, p_Utworz boolean)
RETURNS citext
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_rodzaj integer := coalesce((SELECT VAR_ValueI FROM toolSysVars WHERE VAR_Group = 'RD' AND VAR_Name = p_Kier),
                                 CASE p_Kier WHEN 'P' THEN 1 ELSE 2 END);
    v_uid citext := '{' || upper(gen_random_uuid()::text) || '}';
BEGIN
    PERFORM sp_PrawoZapisu('tblDokTrans');
    IF NOT EXISTS (SELECT 1 FROM tslKodyDok WHERE Nr_Mag = h.NrMag AND KodDok = p_Kod AND Rodzaj = v_rodzaj
                      AND FnDok = 9) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV206',
            MESSAGE = format('Kod %s nie jest kodem %s inwentaryzacyjnego magazynu %s.', p_Kod,
                             CASE p_Kier WHEN 'P' THEN 'przychodu' ELSE 'rozchodu' END, h.NrMag);
    END IF;
    IF EXISTS (SELECT 1 FROM tblDokTrans WHERE Nr_Mag = h.NrMag AND KodDok = p_Kod AND Nr_dokum = trim(p_Nr)::integer
                  AND extract(year FROM Data_wystawienia) = extract(year FROM h.DataDok)) THEN
        RAISE EXCEPTION USING ERRCODE = 'KV207',
            MESSAGE = format('Dokument o kodzie %s i numerze %s z roku %s już istnieje.', p_Kod, trim(p_Nr),
                             extract(year FROM h.DataDok));
    END IF;
    IF NOT p_Utworz THEN
        RETURN NULL;
    END IF;
    INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, Waluta, Opis)
    VALUES (v_uid, h.NrMag, p_Kod, trim(p_Nr)::integer, h.DataDok, 0, p_Waluta, p_Opis);
    RETURN v_uid;
END;
$$;
