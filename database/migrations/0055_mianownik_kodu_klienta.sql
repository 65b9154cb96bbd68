-- A client's code converts its quantities by a numerator over a denominator; a numerator of 0 (the column's default)
-- keeps a code without its units, and a denominator is above 0 from now on (the values' guard refuses 0). A code
-- stored with a denominator of 0 or below printed our quantity: it becomes a code without its units (numerator 0,
-- denominator 1), which prints the same.
UPDATE tslObceIndeksy SET ObcyPrzelicznikJM = 0, ObcyMianownikJM = 1 WHERE NOT (ObcyMianownikJM > 0);
