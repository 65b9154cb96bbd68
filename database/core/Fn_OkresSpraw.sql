-- The symbol of the accounting period that holds a date; NULL when none does.
CREATE OR REPLACE FUNCTION Fn_OkresSpraw(p_Data date)
RETURNS citext
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RETURN (SELECT o.Symbol FROM tblOkresySpraw o
            WHERE p_Data BETWEEN o.DataOd AND o.DataDo
            ORDER BY o.DataOd DESC LIMIT 1);
END;
$$;
