-- A production-order number proposed by a mask, refused when longer than the column (20 characters).
CREATE OR REPLACE FUNCTION Fn_NrZlecDoKolumny(p_Nr text)
RETURNS varchar
LANGUAGE plpgsql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    IF char_length(p_Nr) > 20 THEN
        RAISE EXCEPTION USING ERRCODE = 'KV030',
            MESSAGE = format('Numer zlecenia z maski (%s) jest dłuższy niż 20 znaków; skróć maskę numeracji.', p_Nr);
    END IF;
    RETURN p_Nr;
END;
$$;

-- The next production-order number by a mask: the warehouse, date and code markers of the stock masks
-- (Fn_RozwinMaske), and one run of N's in angle brackets for the running number, one above the highest number the
-- orders of that prefix and suffix already carry; past the run's width the number grows wider rather than being cut
-- back to a number already taken; prefix and suffix match in any letter case, as the numbers themselves do. A number
-- longer than the column is refused, never cut (a cut number may be one already taken). A mask without a running
-- number expands as it stands.
DROP FUNCTION IF EXISTS Fn_GenNrZam(text, integer, text);
CREATE OR REPLACE FUNCTION Fn_GenNrZam(p_Maska text, p_NrMag integer, p_Data date)
RETURNS varchar
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_maska text := coalesce(trim(p_Maska), '');
    v_data timestamp := coalesce(Fn_SprawdzDate(p_Data), localtimestamp);
    v_n text := substring(v_maska FROM '<(N+)>');
    v_pre text;
    v_post text;
    v_max numeric;
    v_nast text;
BEGIN
    IF v_n IS NULL THEN
        RETURN Fn_NrZlecDoKolumny(Fn_RozwinMaske(v_maska, p_NrMag, v_data, 0, '', 0));
    END IF;
    v_pre := Fn_RozwinMaske(split_part(v_maska, '<' || v_n || '>', 1), p_NrMag, v_data, 0, '', 0);
    v_post := Fn_RozwinMaske(substr(v_maska, position('<' || v_n || '>' IN v_maska) + length(v_n) + 2),
                             p_NrMag, v_data, 0, '', 0);
    SELECT max(substr(z.NrZlecenia::text, length(v_pre) + 1,
                      length(z.NrZlecenia) - length(v_pre) - length(v_post))::numeric) INTO v_max
      FROM tslNryZlecen z
     WHERE length(z.NrZlecenia) >= length(v_pre) + length(v_n) + length(v_post)
       AND lower(left(z.NrZlecenia::text, length(v_pre))) = lower(v_pre)
       AND lower(right(z.NrZlecenia::text, length(v_post))) = lower(v_post)
       AND substr(z.NrZlecenia::text, length(v_pre) + 1,
                  length(z.NrZlecenia) - length(v_pre) - length(v_post)) ~ '^[0-9]+$';
    v_nast := (coalesce(v_max, 0) + 1)::text;
    IF length(v_nast) < length(v_n) THEN
        v_nast := lpad(v_nast, length(v_n), '0');
    END IF;
    RETURN Fn_NrZlecDoKolumny(v_pre || v_nast || v_post);
END;
$$;
