-- The accounting period in force: the one marked as default, else the one holding today, else the latest.
CREATE OR REPLACE FUNCTION Fn_BiezacyOkresSpraw()
RETURNS citext
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v citext;
BEGIN
    SELECT o.Symbol INTO v FROM tblOkresySpraw o WHERE o.Domyslny ORDER BY o.DataOd DESC LIMIT 1;
    IF v IS NULL THEN
        v := Fn_OkresSpraw(current_date);
    END IF;
    IF v IS NULL THEN
        SELECT o.Symbol INTO v FROM tblOkresySpraw o ORDER BY o.DataDo DESC LIMIT 1;
    END IF;
    RETURN v;
END;
$$;
