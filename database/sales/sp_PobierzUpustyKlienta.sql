-- The declared discounts of a client: limit amount (0 when negative), percent, name and id.
CREATE OR REPLACE FUNCTION sp_PobierzUpustyKlienta(p_IDOdbiorcy integer)
RETURNS TABLE ("Limit" numeric, Procent numeric, Nazwa varchar, IDUpustu integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT greatest(u."Limit", 0), u.Procent, coalesce(t.Nazwa, 'Upust ' || u.IDUpustu)::varchar, u.IDUpustu
      FROM tblUpustyKlientaSzcz u LEFT JOIN tslUpusty t ON t.ID = u.IDUpustu
     WHERE u.IDOdbiorcy = p_IDOdbiorcy
     ORDER BY u.IDUpustu;
$$;
