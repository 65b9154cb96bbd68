-- The refusal of an issue or a receipt from an order that another user changed or deleted between its reading and
-- its lock (the order is locked once the document's number is taken, and then the lines it writes for), or whose
-- line the user saw otherwise than it stands: nothing is written, and the user makes the document again from the
-- order as it now stands. p_Pozycja names the line (Fn_NazwaPozycjiZamowienia) when a line changed, NULL when the
-- order's header did.
DROP FUNCTION IF EXISTS sp_ZamowienieZmienioneOdmowa();
CREATE OR REPLACE FUNCTION sp_ZamowienieZmienioneOdmowa(p_Pozycja text DEFAULT NULL)
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'KV442',
        MESSAGE = CASE WHEN p_Pozycja IS NULL THEN 'Zamówienie zostało w międzyczasie zmienione lub usunięte'
                       ELSE p_Pozycja || ' została w międzyczasie zmieniona lub usunięta' END
                  || ' przez innego użytkownika: nic nie zostało zapisane. Odśwież zamówienie i utwórz dokument '
                     'ponownie.';
END;
$$;
