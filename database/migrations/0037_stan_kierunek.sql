-- Item movement counts each allocation row by its document's direction (receipt or issue), not by its sign: the
-- stock index carries the direction beside the quantity and price, so an item's months are read from the index
-- alone instead of fetching each of its rows from the table (an item's rows lie far apart, one page each).
DROP INDEX tblDokTransSzczDostawy_Stan;
CREATE INDEX tblDokTransSzczDostawy_Stan ON tblDokTransSzczDostawy (Nr_Mag, WK, IndeksC, Data)
    INCLUDE (Ilosc, CenaZakupu, Rozchod);
