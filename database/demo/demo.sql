-- Demonstration data for a new user: filled in as the master-data tables arrive.
SELECT 1;
