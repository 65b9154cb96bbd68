-- The declared discounts of a client: limit amount (0 when negative), percent, name and id.
CREATE OR REPLACE FUNCTION sp_PobierzUpustyKlienta(p_IDOdbiorcy integer)
RETURNS TABLE ("Limit" numeric, Procent numeric, Nazwa varchar, IDUpustu integer)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    -- What is left of this month's declared limit; the percentage is the discount kind's.
    SELECT greatest(coalesce(m.l, 0) - coalesce(m.w, 0), 0), coalesce(t.Procent, 0),
           coalesce(t.Nazwa, 'Upust ' || u.IDUpustu)::varchar, u.IDUpustu
      FROM tblUpustyKlientaSzcz u LEFT JOIN tslUpusty t ON t.ID = u.IDUpustu
     CROSS JOIN LATERAL (SELECT (ARRAY[u.L_1, u.L_2, u.L_3, u.L_4, u.L_5, u.L_6, u.L_7, u.L_8, u.L_9, u.L_10, u.L_11,
                                       u.L_12])[extract(month FROM current_date)::int] AS l,
                                (ARRAY[u.W_1, u.W_2, u.W_3, u.W_4, u.W_5, u.W_6, u.W_7, u.W_8, u.W_9, u.W_10, u.W_11,
                                       u.W_12])[extract(month FROM current_date)::int] AS w) m
     WHERE u.IDOdbiorcy = p_IDOdbiorcy
     ORDER BY u.IDUpustu;
$$;
