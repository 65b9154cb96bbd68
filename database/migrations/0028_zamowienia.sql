-- Customer orders, the rest of their columns: the user's own "realised" mark and a description of a line, and the
-- e-mail status a new order starts with (100, still to be sent).
ALTER TABLE tblZamowieniaSzcz ADD COLUMN IF NOT EXISTS Zrealizowane boolean NOT NULL DEFAULT false;
ALTER TABLE tblZamowieniaSzcz ADD COLUMN IF NOT EXISTS Opis varchar(300);
ALTER TABLE tblZamowienia ALTER COLUMN EmailStatus SET DEFAULT 100;
CREATE INDEX IF NOT EXISTS tblZamowienia_MagNr ON tblZamowienia (Dok_NrMag, Nr DESC);

-- The orders window also writes the stock documents its issue picker makes from an order.
INSERT INTO toolPrawaTabel (Tabela, Name)
SELECT t.t, unnest(t.n)
  FROM (VALUES
    ('tblZamowienia', '{miTB_Zamowienia}'::text[]),
    ('tblZamowieniaSzcz', '{miTB_Zamowienia}'),
    ('tblDokTrans', '{miTB_Zamowienia}'),
    ('tblDokTransSzcz', '{miTB_Zamowienia}')
  ) AS t(t, n)
ON CONFLICT DO NOTHING;
