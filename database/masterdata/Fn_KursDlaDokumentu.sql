-- The rate a document in a foreign currency takes: the newest stored rate of its currency dated before the
-- document's day (after a weekend or a holiday, the last earlier table). Null when none is stored.
CREATE OR REPLACE FUNCTION Fn_KursDlaDokumentu(p_IDWaluty varchar, p_Dzien date)
RETURNS integer
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp AS $$
    SELECT k.ID FROM tslKursyWalut k
    WHERE k.IDWaluty = upper(trim(p_IDWaluty)) AND k.Dzien < p_Dzien
    ORDER BY k.Dzien DESC, k.NrTabeli DESC NULLS LAST, k.ID DESC
    LIMIT 1;
$$;
