-- The warehouses this connection's login works in: every warehouse for a server administrator, otherwise those
-- granted to the login in toolSysMagUz (in any module's list); none for a login granted none, as the program lets
-- it choose none. Decided by the rights tables and the server's catalogue, never by the session. A statement asks
-- it once (IN (SELECT unnest(Fn_MagazynyUzytkownika()))), not for every row.
CREATE OR REPLACE FUNCTION Fn_MagazynyUzytkownika()
RETURNS integer[]
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT CASE WHEN Fn_IsSysAdmin() THEN (SELECT array_agg(m.Nr_Mag::integer ORDER BY m.Nr_Mag) FROM tslMagazyn m)
                ELSE coalesce((SELECT array_agg(DISTINCT u.Nr_mag) FROM toolSysMagUz u
                                WHERE u.Login = session_user::citext), '{}') END;
$$;

-- Whether this write is the cascade of a foreign key (a warehouse, a code, an item or an order renumbered, and what
-- names it following): the server runs it as the owner of the table written, on behalf of the login whose own
-- statement on the parent row was checked. The owner writing otherwise is a login like any other: the login that made
-- the database owns the tables and writes its own statements with its own rights (at the depth of the statement's
-- own triggers), so only a write as the owner on behalf of another login, or one nested below the statement's own
-- triggers, is taken for a cascade. A member of the owner's role taking it on (SET ROLE) does so on purpose, as one
-- who may drop the triggers.
CREATE OR REPLACE FUNCTION Fn_KaskadaKlucza(p_Tabela oid)
RETURNS boolean
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RETURN (current_user <> session_user OR pg_trigger_depth() > 1)
           AND EXISTS (SELECT 1 FROM pg_class c
                        WHERE c.oid = p_Tabela AND c.relowner = to_regrole(quote_ident(current_user)));
END;
$$;

-- Whether the writer of this statement is checked against the login's rights and warehouses: the engine's role,
-- which the engine's routines and triggers run as and which checks its callers itself, is not, nor is the cascade of
-- a foreign key (Fn_KaskadaKlucza); every other writer is, however deep in triggers it writes, the login that made
-- the database, which owns the tables, as well (an administrator passes the checks of rights as administrator). The
-- checks that keep data sound do not ask this: they hold for every writer but the engine and the cascades.
-- Several triggers of every statement ask it, so it keeps its plan (PL/pgSQL; a SQL function with a fixed search path
-- is planned anew on every call) and compares the owner with the writer's role by its number rather than reading the
-- role catalogue's view by name: 7 us a call against 116 us.
CREATE OR REPLACE FUNCTION Fn_ZapisSprawdzany(p_Tabela oid)
RETURNS boolean
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
BEGIN
    RETURN current_user <> 'kalvero_silnik' AND NOT Fn_KaskadaKlucza(p_Tabela);
END;
$$;

-- Refuses a write of documents of warehouses not among the login's (Fn_MagazynyUzytkownika), as a write without the
-- right is refused.
CREATE OR REPLACE FUNCTION sp_MagazynUzytkownika(VARIADIC p_Mag integer[])
RETURNS void
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_mag integer;
BEGIN
    SELECT m INTO v_mag FROM unnest(p_Mag) m
     WHERE m IS NOT NULL AND NOT m = ANY (Fn_MagazynyUzytkownika()) LIMIT 1;
    IF FOUND THEN
        RAISE EXCEPTION USING ERRCODE = '42501', MESSAGE = format('Nie masz uprawnień do magazynu nr %s.', v_mag),
            HINT = v_mag;
    END IF;
END;
$$;
