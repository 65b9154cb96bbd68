-- "Obroty magazynu": per item (layout 2: per assortment) the stock before the period and the receipts and issues of
-- the period at stock prices, from the engine's allocation rows; receipts split into purchases (p_WarP codes), a
-- named group (p_WarPM) and the rest, issues into sales (p_WarR), three named groups and the rest. A code list left
-- NULL matches no document. Layout 0 is ordered by assortment, 1 by item.
CREATE OR REPLACE FUNCTION rp_ZestObrotyMag(p_DataOd date, p_DataDo date, p_NrMag integer, p_WK integer,
    p_WarP integer[], p_WarPM integer[], p_WarR integer[], p_WarRM integer[], p_WarRP integer[], p_WarRR integer[],
    p_As integer, p_Co integer, p_Grupy bigint)
RETURNS TABLE (NazwaAS varchar, WK smallint, Indeks citext, Nazwa varchar, Jm varchar,
               BO_I numeric, BO_W numeric, PP_I numeric, PP_W numeric, PM_I numeric, PM_W numeric, P_I numeric,
               P_W numeric, RS_I numeric, RS_W numeric, RM_I numeric, RM_W numeric, RP_I numeric, RP_W numeric,
               RR_I numeric, RR_W numeric, R_I numeric, R_W numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT Fn_Zest_SprawdzDaty(p_DataOd, p_DataDo);
    WITH m AS (
        SELECT a.WK, a.IndeksC, a.Data < p_DataOd AS przed, a.Rozchod, a.Ilosc AS il,
               a.Ilosc * a.CenaZakupu AS w, h.KodDok
          FROM tblDokTransSzczDostawy a
          JOIN tblDokTransSzcz l ON l.UID = a.UID_Linii
          JOIN tblDokTrans h ON h.UID = l.UID_MainTab
         WHERE a.Data <= p_DataDo
           AND (p_NrMag IS NULL OR p_NrMag < 0 OR a.Nr_Mag = p_NrMag)
           AND (a.Nr_Mag IS NULL OR a.Nr_Mag IN (SELECT unnest(Fn_MagazynyUzytkownika())))
           AND (p_WK IS NULL OR p_WK = 0 OR a.WK = p_WK)),
    i AS (
        SELECT m.WK AS iwk, m.IndeksC AS ikod,
               coalesce(sum(il) FILTER (WHERE przed), 0) AS bo_i, coalesce(sum(w) FILTER (WHERE przed), 0) AS bo_w,
               coalesce(sum(il) FILTER (WHERE NOT przed AND NOT Rozchod AND KodDok = ANY (p_WarP)), 0) AS pp_i,
               coalesce(sum(w) FILTER (WHERE NOT przed AND NOT Rozchod AND KodDok = ANY (p_WarP)), 0) AS pp_w,
               coalesce(sum(il) FILTER (WHERE NOT przed AND NOT Rozchod AND KodDok = ANY (p_WarPM)), 0) AS pm_i,
               coalesce(sum(w) FILTER (WHERE NOT przed AND NOT Rozchod AND KodDok = ANY (p_WarPM)), 0) AS pm_w,
               coalesce(sum(il) FILTER (WHERE NOT przed AND NOT Rozchod), 0) AS p_i,
               coalesce(sum(w) FILTER (WHERE NOT przed AND NOT Rozchod), 0) AS p_w,
               coalesce(-sum(il) FILTER (WHERE NOT przed AND Rozchod AND KodDok = ANY (p_WarR)), 0) AS rs_i,
               coalesce(-sum(w) FILTER (WHERE NOT przed AND Rozchod AND KodDok = ANY (p_WarR)), 0) AS rs_w,
               coalesce(-sum(il) FILTER (WHERE NOT przed AND Rozchod AND KodDok = ANY (p_WarRM)), 0) AS rm_i,
               coalesce(-sum(w) FILTER (WHERE NOT przed AND Rozchod AND KodDok = ANY (p_WarRM)), 0) AS rm_w,
               coalesce(-sum(il) FILTER (WHERE NOT przed AND Rozchod AND KodDok = ANY (p_WarRP)), 0) AS rp_i,
               coalesce(-sum(w) FILTER (WHERE NOT przed AND Rozchod AND KodDok = ANY (p_WarRP)), 0) AS rp_w,
               coalesce(-sum(il) FILTER (WHERE NOT przed AND Rozchod AND KodDok = ANY (p_WarRR)), 0) AS rr_i,
               coalesce(-sum(w) FILTER (WHERE NOT przed AND Rozchod AND KodDok = ANY (p_WarRR)), 0) AS rr_w,
               coalesce(-sum(il) FILTER (WHERE NOT przed AND Rozchod), 0) AS r_i,
               coalesce(-sum(w) FILTER (WHERE NOT przed AND Rozchod), 0) AS r_w
          FROM m GROUP BY m.WK, m.IndeksC),
    r AS (
        SELECT (coalesce(s.AsortNamePath, k.AsortNamePath) || coalesce(s.Nazwa, k.AsortymentNazwa))::varchar AS nas,
               k.WK, k.Indeks, k.Nazwa, k.JM, i.*
          FROM i
          JOIN tblKartOp k ON k.WK = i.iwk AND k.Indeks = i.ikod::citext
          LEFT JOIN tslAsortyment s ON s.Asortyment = k.Asortyment
         WHERE (p_As IS NULL OR k.Asortyment = p_As)
           AND (p_Grupy IS NULL OR p_Grupy = 0 OR (coalesce(k.Grupy, 0) & p_Grupy) <> 0))
    SELECT x.nas, x.WK, x.Indeks, x.Nazwa, x.JM, x.bo_i, x.bo_w, x.pp_i, x.pp_w, x.pm_i,
           x.pm_w, x.p_i, x.p_w, x.rs_i, x.rs_w, x.rm_i, x.rm_w, x.rp_i,
           x.rp_w, x.rr_i, x.rr_w, x.r_i, x.r_w
      FROM (SELECT r.nas, r.WK, r.Indeks, r.Nazwa, r.JM, r.bo_i, r.bo_w, r.pp_i, r.pp_w, r.pm_i, r.pm_w, r.p_i, r.p_w,
                   r.rs_i, r.rs_w, r.rm_i, r.rm_w, r.rp_i, r.rp_w, r.rr_i, r.rr_w, r.r_i, r.r_w
              FROM r WHERE coalesce(p_Co, 1) <> 2
            UNION ALL
            SELECT r.nas, NULL, NULL, r.nas, NULL, sum(r.bo_i), sum(r.bo_w), sum(r.pp_i), sum(r.pp_w), sum(r.pm_i),
                   sum(r.pm_w), sum(r.p_i), sum(r.p_w), sum(r.rs_i), sum(r.rs_w), sum(r.rm_i), sum(r.rm_w),
                   sum(r.rp_i), sum(r.rp_w), sum(r.rr_i), sum(r.rr_w), sum(r.r_i), sum(r.r_w)
              FROM r WHERE p_Co = 2 GROUP BY r.nas) x
     ORDER BY CASE WHEN coalesce(p_Co, 1) = 1 THEN '' ELSE x.nas END, x.Indeks, x.WK;
$$;
