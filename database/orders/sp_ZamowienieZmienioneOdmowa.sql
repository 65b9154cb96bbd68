-- The refusal of an issue or a receipt from an order that another user changed or deleted between its reading and
-- its lock (the order is locked once the document's number is taken): nothing is written, and the user makes the
-- document again from the order as it now stands.
CREATE OR REPLACE FUNCTION sp_ZamowienieZmienioneOdmowa()
RETURNS void
LANGUAGE plpgsql
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RAISE EXCEPTION USING ERRCODE = 'KV442',
        MESSAGE = 'Zamówienie zostało w międzyczasie zmienione lub usunięte przez innego użytkownika: nic nie zostało '
                  'zapisane. Odśwież zamówienie i utwórz dokument ponownie.';
END;
$$;
