-- Sets sequential scans aside while a statement writes stock-document lines (p_Poczatek: called before it), and
-- puts the setting back after it (called after it, once the checks of its lines are made: row triggers after a
-- statement, the foreign keys' checks among them, run before the statement's own triggers after it).
--
-- The foreign keys' checks of the lines, the document's above all, are planned while the statement runs, and the
-- session keeps the plan. With a few hundred documents the planner found a scan of them all cheaper than the key's
-- index: it reckons a comparison of case-insensitive keys at the cost of an integer's, though under the Polish
-- collation it costs some seventy times more, so a line among 250 documents spent 0,45 ms on its document's check
-- instead of 0,01 ms. Set aside, every check takes its key's index from the first document on. Nothing else of the
-- statement is planned anew by then but what the line triggers ask, and they look up by key too. A statement
-- writing lines within another (the depth counts them) leaves the setting to the outer one; a statement that fails
-- takes its changes of the setting with it.
CREATE OR REPLACE FUNCTION sp_PlanLinii(p_Poczatek boolean)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_glebokosc integer := CASE WHEN current_setting('kalvero.linie_glebokosc', true) ~ '^[0-9]{1,6}$'
                                THEN current_setting('kalvero.linie_glebokosc', true)::integer ELSE 0 END;
BEGIN
    IF p_Poczatek THEN
        IF v_glebokosc = 0 THEN
            PERFORM set_config('kalvero.linie_przeglad', current_setting('enable_seqscan'), true);
            PERFORM set_config('enable_seqscan', 'off', true);
        END IF;
        PERFORM set_config('kalvero.linie_glebokosc', (v_glebokosc + 1)::text, true);
        RETURN;
    END IF;
    IF v_glebokosc > 0 THEN
        PERFORM set_config('kalvero.linie_glebokosc', (v_glebokosc - 1)::text, true);
    END IF;
    IF v_glebokosc <= 1 THEN
        PERFORM set_config('enable_seqscan',
                           CASE WHEN current_setting('kalvero.linie_przeglad', true) = 'off' THEN 'off' ELSE 'on' END,
                           true);
    END IF;
END;
$$;
