-- Deliveries found by their UIDs' bytes: the stock statements group the allocation rows by the delivery's UID as
-- the engine wrote it and find each delivery's card without folding the letter case of every probe.
CREATE INDEX tblKartStanB_UIDC ON tblKartStanB ((UID_MainTab::text COLLATE "C"));
