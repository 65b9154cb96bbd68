-- The wholesale and retail margins suggested for an item: those of its assortment node, else of the nearest
-- ancestor that has them, else 0.
CREATE OR REPLACE FUNCTION sp_MarzeAsortymentu(p_WK integer, p_Indeks text, p_a integer DEFAULT 0,
                                               p_b integer DEFAULT 0, p_c integer DEFAULT 0)
RETURNS TABLE (MarzaHurt numeric, MarzaDetal numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT coalesce((SELECT a.MarzaHurt FROM tslAsortyment a
                      WHERE a.MarzaHurt IS NOT NULL
                        AND (a.Asortyment = n.Asortyment
                             OR strpos(n.AsortRecPath, lpad(upper(to_hex(a.Asortyment)), 8, '0') || E'\\') > 0)
                      ORDER BY length(a.AsortRecPath) DESC LIMIT 1), 0),
           coalesce((SELECT a.MarzaDetal FROM tslAsortyment a
                      WHERE a.MarzaDetal IS NOT NULL
                        AND (a.Asortyment = n.Asortyment
                             OR strpos(n.AsortRecPath, lpad(upper(to_hex(a.Asortyment)), 8, '0') || E'\\') > 0)
                      ORDER BY length(a.AsortRecPath) DESC LIMIT 1), 0)
      FROM tblKartOp ko
      JOIN tslAsortyment n ON n.Asortyment = ko.Asortyment
     WHERE ko.WK = p_WK AND ko.Indeks = p_Indeks::citext;
$$;
