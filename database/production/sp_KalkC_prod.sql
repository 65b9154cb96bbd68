-- Production statistics for a cost calculation: receipts from production (document function 8) of every warehouse in
-- the previous and the current period, in all and of one item, in kilograms (through the item's kilograms per unit)
-- and in units, with the indicators 1000 / total production (Null when nothing was made). The current period is the
-- accounting period of symbol p_OkrP, or the calendar month of the calculation date; the previous one is the period
-- before it (the month before).
CREATE OR REPLACE FUNCTION sp_KalkC_prod(p_WK integer, p_Indeks text, p_DataK date, p_OkrP text)
RETURNS TABLE (OkrP text, OkrA text, po_kg numeric, po_jm numeric, pi_kg numeric, pi_jm numeric, pw_kg numeric,
               pw_jm numeric, ao_kg numeric, ao_jm numeric, ai_kg numeric, ai_jm numeric, aw_kg numeric,
               aw_jm numeric)
LANGUAGE plpgsql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
DECLARE
    v_as text;
    v_aod date;
    v_ado date;
    v_ps text;
    v_pod date;
    v_pdo date;
BEGIN
    PERFORM Fn_SprawdzDate(p_DataK);
    IF nullif(p_OkrP, '') IS NOT NULL THEN
        SELECT o.Symbol::text, o.DataOd::date, o.DataDo::date INTO v_as, v_aod, v_ado
          FROM tblOkresySpraw o WHERE o.Symbol = p_OkrP;
        SELECT o.Symbol::text, o.DataOd::date, o.DataDo::date INTO v_ps, v_pod, v_pdo
          FROM tblOkresySpraw o WHERE o.DataDo < v_aod ORDER BY o.DataDo DESC LIMIT 1;
    END IF;
    IF v_aod IS NULL THEN
        v_aod := date_trunc('month', coalesce(p_DataK, current_date)::timestamp)::date;
        v_ado := (v_aod + interval '1 month - 1 day')::date;
        v_as := to_char(v_aod, 'YYYY-MM');
    END IF;
    IF v_pod IS NULL THEN
        v_pod := (v_aod - interval '1 month')::date;
        v_pdo := (v_aod - 1);
        v_ps := to_char(v_pod, 'YYYY-MM');
    END IF;
    RETURN QUERY
    WITH ruch AS (
        SELECT h.Data_wystawienia::date AS d, l.WK = p_WK AND l.Indeks = p_Indeks::citext AS ten,
               l.WskaznikZmiany * l.IloscBrutto AS jm,
               l.WskaznikZmiany * l.IloscBrutto * coalesce(k.JM_sp_przelicznik, 0) / coalesce(nullif(k.JM_ilosc, 0), 1)
                   AS kg
          FROM tblDokTrans h
          JOIN tslKodyDok kd ON kd.Nr_Mag = h.Nr_Mag AND kd.KodDok = h.KodDok AND kd.FnDok = 8
          JOIN tblDokTransSzcz l ON l.UID_MainTab = h.UID
          LEFT JOIN tblKartOp k ON k.WK = l.WK AND k.Indeks = l.Indeks
         WHERE h.Data_wystawienia >= least(v_pod, v_aod) AND h.Data_wystawienia < greatest(v_pdo, v_ado) + 1
    ),
    s AS (
        SELECT coalesce(sum(kg) FILTER (WHERE d BETWEEN v_pod AND v_pdo), 0) AS po_kg,
               coalesce(sum(jm) FILTER (WHERE d BETWEEN v_pod AND v_pdo), 0) AS po_jm,
               coalesce(sum(kg) FILTER (WHERE ten AND d BETWEEN v_pod AND v_pdo), 0) AS pi_kg,
               coalesce(sum(jm) FILTER (WHERE ten AND d BETWEEN v_pod AND v_pdo), 0) AS pi_jm,
               coalesce(sum(kg) FILTER (WHERE d BETWEEN v_aod AND v_ado), 0) AS ao_kg,
               coalesce(sum(jm) FILTER (WHERE d BETWEEN v_aod AND v_ado), 0) AS ao_jm,
               coalesce(sum(kg) FILTER (WHERE ten AND d BETWEEN v_aod AND v_ado), 0) AS ai_kg,
               coalesce(sum(jm) FILTER (WHERE ten AND d BETWEEN v_aod AND v_ado), 0) AS ai_jm
          FROM ruch
    )
    SELECT v_ps, v_as, round(s.po_kg, 3), round(s.po_jm, 3), round(s.pi_kg, 3), round(s.pi_jm, 3),
           round(1000 / nullif(s.po_kg, 0), 4), round(1000 / nullif(s.po_jm, 0), 4),
           round(s.ao_kg, 3), round(s.ao_jm, 3), round(s.ai_kg, 3), round(s.ai_jm, 3),
           round(1000 / nullif(s.ao_kg, 0), 4), round(1000 / nullif(s.ao_jm, 0), 4)
      FROM s;
END;
$$;
