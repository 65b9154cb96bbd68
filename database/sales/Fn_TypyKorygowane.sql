-- The kinds of sales document a correction kind may correct: "FaKor" corrects "FaVat" and "FaKor"; "FaKorPar"
-- corrects "FaVatPar", "FaKorPar" and "FaDoPar"; "KorPar" corrects "Paragon", "FaVatPar" and "KorPar". Empty for a
-- kind that is no correction.
CREATE OR REPLACE FUNCTION Fn_TypyKorygowane(p_Typ text)
RETURNS text[]
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE p_Typ WHEN 'FaKor' THEN ARRAY['FaVat', 'FaKor']
                      WHEN 'FaKorPar' THEN ARRAY['FaVatPar', 'FaKorPar', 'FaDoPar']
                      WHEN 'KorPar' THEN ARRAY['Paragon', 'FaVatPar', 'KorPar']
                      ELSE ARRAY[]::text[] END;
$$;
