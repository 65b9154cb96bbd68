-- Master data stays true whoever writes it: no promoted price below zero. Rows written before this check are left
-- as they are (the check is added unvalidated), new and changed rows are checked.
ALTER TABLE tslPromocjeSzcz ADD CONSTRAINT tslPromocjeSzcz_CenaNieujemna CHECK (CenaPoRabacie >= 0) NOT VALID;
