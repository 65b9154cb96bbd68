-- Whether an item is sold only under a permit: its assortment node, or a node above it, is one that permits are
-- issued for (a row of tslZezwoleniaKlienta of any client names it). Goods outside such nodes need none. Asked for
-- every sale line written: PL/pgSQL keeps the plan between calls.
CREATE OR REPLACE FUNCTION Fn_WymagaZezwolenia(p_WK integer, p_Indeks varchar)
RETURNS boolean
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    -- Most firms issue no permits at all: then no item needs one, and the item is not looked up.
    IF NOT EXISTS (SELECT 1 FROM tslZezwoleniaKlienta) THEN
        RETURN false;
    END IF;
    RETURN EXISTS (
        SELECT 1
          FROM tblKartOp k
          JOIN tslAsortyment a ON a.Asortyment = k.Asortyment
          JOIN tslZezwoleniaKlienta z
            ON z.Asortyment = a.Asortyment
            OR position(upper(lpad(to_hex(z.Asortyment), 8, '0')) || E'\\' IN a.AsortRecPath) > 0
         WHERE k.WK = p_WK AND k.Indeks = p_Indeks::citext);
END;
$$;
