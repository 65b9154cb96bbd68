-- A look-up of one item by its code goes through the key (WK, Indeks) whatever the server knows of the catalogue yet.
-- The index of the codes' capitals that the numbering reads was led by the card file, which every card of a firm
-- shares: on a young catalogue the planner found it as cheap as the key and took it for the existence check of every
-- saved card, the foreign key of every document line and the engine's look-ups, with the card file as their only
-- condition, comparing the code with every card. Led by the capitals, it serves the numbering's range of one series
-- as before and no look-up by the card file alone.
DROP INDEX tblKartOp_IndeksWielkimi;
CREATE INDEX tblKartOp_IndeksWielkimi ON tblKartOp ((upper(Indeks::text) COLLATE "C"), WK);

-- The numbers items held in an auto-numbered span of their code and hold no longer (the item deleted, or its code or
-- card file changed), by series: the catalogue, the span's position and length and the code before it as the
-- numbering keeps it (in capitals, padded to the position). The numbering never proposes them again: the price list,
-- the discounts, the substitutes and the other rows that keep an item by its code would pass to the new item.
CREATE TABLE toolNumeryOpuszczone (
    WK smallint NOT NULL,
    Pozycja smallint NOT NULL,
    Dlugosc smallint NOT NULL,
    Prefiks text COLLATE "C" NOT NULL,
    Nr bigint NOT NULL,
    PRIMARY KEY (WK, Pozycja, Dlugosc, Prefiks, Nr)
);

-- Where the search for a free number of a series whose span's end is reached stands: every number up to Zajete is
-- held by an item or was held by one. Neither holds ever ends, so the search goes on from there and does not read
-- again the numbers it has passed.
CREATE TABLE toolNumeracjaSerii (
    WK smallint NOT NULL,
    Pozycja smallint NOT NULL,
    Dlugosc smallint NOT NULL,
    Prefiks text COLLATE "C" NOT NULL,
    Zajete bigint NOT NULL,
    PRIMARY KEY (WK, Pozycja, Dlugosc, Prefiks)
);

-- Only the engine writes them (the numbering and the item's triggers run as its role); logins read nothing of them.
REVOKE ALL ON toolNumeryOpuszczone, toolNumeracjaSerii FROM PUBLIC, kalvero_uzytkownicy;
DO $$
BEGIN
    EXECUTE format('REVOKE ALL ON toolNumeryOpuszczone, toolNumeracjaSerii FROM %I',
                   (SELECT r.Rola FROM toolRolaZapisu r LIMIT 1));
END;
$$;
GRANT SELECT, INSERT, UPDATE ON toolNumeryOpuszczone, toolNumeracjaSerii TO kalvero_silnik;
