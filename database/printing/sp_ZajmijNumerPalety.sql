-- The first pallet number from p_Od on that no label or registration of the log holds, taken under a key of its own
-- (sp_ZamekZapisu) until the transaction ends, so two users printing at once never get the same one and neither waits
-- for the other: a number another user is taking at this moment is stepped over after a moment, as a logged one is.
-- The log is read again once the key is taken, so a number its last holder logged meanwhile is seen. Numbers held by
-- others are stepped over no longer than the session lets a save wait for another's (lock_timeout): then the search
-- is refused in the program's words, as such a save is, however many numbers another user's unfinished work holds.
CREATE OR REPLACE FUNCTION sp_ZajmijNumerPalety(p_Od integer)
RETURNS integer
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp AS $$
DECLARE
    nr integer := greatest(coalesce(p_Od, 1), 1);
    v_od timestamptz := clock_timestamp();
    v_granica interval := nullif(current_setting('lock_timeout'), '0')::interval;
BEGIN
    PERFORM sp_PrawoZapisu('tblEtykietaPaletyLog');
    LOOP
        WHILE EXISTS (SELECT 1 FROM tblEtykietaPaletyLog WHERE NrPalety = nr) LOOP
            nr := nr + 1;
        END LOOP;
        IF sp_ZamekZapisu('Paleta', NULL, nr::text, false) THEN
            EXIT WHEN NOT EXISTS (SELECT 1 FROM tblEtykietaPaletyLog WHERE NrPalety = nr);
        ELSIF clock_timestamp() - v_od > v_granica THEN
            PERFORM sp_ZamekZajety('numerację palet');
        END IF;
        nr := nr + 1;
    END LOOP;
    RETURN nr;
END;
$$;
