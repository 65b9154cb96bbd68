-- The colours a line may take, beginning with the typed text, with the item's stock of each in the warehouse: on
-- an issue (p_Rodzaj being the issue direction) only the colours in stock, on other documents every current colour.
CREATE OR REPLACE FUNCTION sp_ListaKolorow(p_Tekst text, p_Rodzaj integer, p_NrMag integer, p_WK integer,
                                           p_Indeks text)
RETURNS TABLE (Kolor citext, Nazwa varchar, Stan numeric)
LANGUAGE sql STABLE
SET search_path = pg_catalog, public, pg_temp
AS $$
    SELECT c.NrKoloru, c.Nazwa, c.Stan
      FROM (SELECT k.NrKoloru, k.Nazwa, Fn_StanKoloru(p_NrMag, p_WK, p_Indeks, k.NrKoloru::text) AS Stan
              FROM tslKolory k
             WHERE coalesce(k.Aktualny, true)
               AND k.NrKoloru LIKE replace(replace(replace(trim(coalesce(p_Tekst, '')), E'\\', E'\\\\'), '%', E'\\%'),
                                           '_', E'\\_') || '%') c
     WHERE Fn_KierunekDok(p_Rodzaj) IS DISTINCT FROM 'R' OR c.Stan > 0
     ORDER BY c.NrKoloru;
$$;
