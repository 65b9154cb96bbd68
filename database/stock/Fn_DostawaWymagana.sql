-- Whether a line with a quantity below zero must name its delivery: the combinations of direction ('P'/'R'),
-- document function and issue method for which the line editor's delivery rules store the chosen delivery on the
-- line. Such a line that names none would otherwise come in as a delivery of its own (or draw by the method) at a
-- price that is not the one the units left at.
CREATE OR REPLACE FUNCTION Fn_DostawaWymagana(p_Kier char(1), p_FnDok integer, p_Metoda integer)
RETURNS boolean
LANGUAGE sql IMMUTABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT (p_Kier, p_FnDok, p_Metoda) IN (('P', 1, 1), ('P', 12, 1), ('R', 2, 1), ('R', 2, 2), ('R', 2, 3),
                                           ('R', 13, 1), ('R', 13, 2), ('R', 13, 3), ('P', 1, 3));
$$;
