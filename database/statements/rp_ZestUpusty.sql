-- The discounts of clients with their limit of the current month, how much of it has been used and the client's
-- name; one client (NULL: all), a client status and a market segment narrow the clients.
CREATE OR REPLACE FUNCTION rp_ZestUpusty(p_WOdb integer, p_WStatusKlienta text, p_WSymbolRynku text)
RETURNS TABLE (IDOdbiorcy integer, NazwOdb varchar, NazwaUp varchar, "Limit" numeric, Wykorzystanie numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT u.IDOdbiorcy, k.Nazwa_Firmy::varchar, coalesce(t.Nazwa, 'Upust ' || u.IDUpustu)::varchar,
           coalesce(m.l, 0), coalesce(m.w, 0)
      FROM tblUpustyKlientaSzcz u
      JOIN tblKlienci k ON k.IDOdbiorcy = u.IDOdbiorcy
      LEFT JOIN tslUpusty t ON t.ID = u.IDUpustu
     CROSS JOIN LATERAL (SELECT (ARRAY[u.L_1, u.L_2, u.L_3, u.L_4, u.L_5, u.L_6, u.L_7, u.L_8, u.L_9, u.L_10, u.L_11,
                                       u.L_12])[extract(month FROM current_date)::int] AS l,
                                (ARRAY[u.W_1, u.W_2, u.W_3, u.W_4, u.W_5, u.W_6, u.W_7, u.W_8, u.W_9, u.W_10, u.W_11,
                                       u.W_12])[extract(month FROM current_date)::int] AS w) m
     WHERE (p_WOdb IS NULL OR u.IDOdbiorcy = p_WOdb)
       AND (coalesce(p_WStatusKlienta, '') = '' OR k.StatusKlienta = p_WStatusKlienta)
       AND (coalesce(p_WSymbolRynku, '') = '' OR k.SymbolRynku = p_WSymbolRynku)
     ORDER BY k.Nazwa_Firmy, u.IDOdbiorcy, u.IDUpustu;
$$;
