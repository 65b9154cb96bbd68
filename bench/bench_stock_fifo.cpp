// The stock engine on a year of data: each item received in 10 deliveries and issued in 10 lines drawing on them, all
// written through the engine, at 20,000, 100,000 and 200,000 lines of documents (1,000 to 10,000 items; --all adds
// 1,000,000 lines: 500,000 deliveries and 500,000 issue lines of 50,000 items).
//
// 1. One FIFO issue of 1,000 lines saved through the engine (header and lines in one transaction, booked at commit),
//    against the minimal writes of the same result: every row the engine's save leaves, written directly through a
//    connection of its own in which the engine's triggers do not fire (the foreign keys and the other tables'
//    triggers do): the series' counter moved on for the number, the same header and lines, the document's kept line
//    count, the same delivery rows set to their precomputed stock and day of last movement (found by their numeric
//    key through its index) and the same allocation rows. Before the runs the rows both sides leave are compared,
//    table by table. Both sides commit; each run is undone afterwards and the tables vacuumed (the engine's queue
//    too), and the server's automatic vacuum and analysis of them wait until the runs end, so every run starts from
//    the same rows, statistics, plans and cache state. Goal: within 1.3 times; the window's form (one statement per
//    line, below) within 2 times the same minimal writes sent one statement per line.
//    Measured on a loaded 8-core machine (load 12-27), median of 7: before 2,319 ms against 600 ms (3.87); after
//    the per-line path was thinned 1,725 ms against 690 ms (2.50). What went: reading every line of the document for
//    each new line to learn whether it was issued (a partial index of the issued lines answers it: a 1,000-line
//    document cost 1,000 x 1,000 line reads), SQL helper routines planned anew on every line (now PL/pgSQL, plans
//    kept), the booking of each line planned for its own values (plans kept per session), the FIFO/LIFO draw
//    delivery by delivery (one read and one update per line), the lock loop (one statement), the serial-number
//    trigger for lines naming no number, the unused primary-key index of the allocation rows. Building the data
//    through the engine went from 626 s to 273 s.
//    EXPLAIN of the issued-line check (Fn_DokTransWystawiony), asked once per line written:
//      Bitmap Heap Scan on tbldoktransszcz s
//        Recheck Cond: ((uid_maintab = '...'::citext) AND (zatwierdzone OR COALESCE(drukarkafiskalna, false)))
//        ->  Bitmap Index Scan on tbldoktransszcz_wystawione  Index Cond: (uid_maintab = '...'::citext)
//    (before: Index Scan using tbldoktransszcz_uid_maintab, every line of the document read and filtered).
//    The window's form is measured too: the same lines sent one statement each (each a round trip with bound values),
//    against the same minimal writes, and, for comparison only, against minimal writes sent the same way. Then (a
//    loaded 8-core machine, load 8-11 from the other builders' benchmarks, median of 7, both forms in one run):
//    before, lines in one statement 1,378 ms and one statement per line 4,858 ms against 565 ms (2.44 and 8.59);
//    after, 918-1,042 ms and 2,860-2,974 ms against 672-694 ms (1.32-1.55 and 4.26-4.29), the window's form 1.68
//    times the same minimal writes sent one statement per line (1,706 ms). At 1,000,000 lines (100,000 items, built
//    with --builders 4 in 806 s at load 9-21): 1,098 ms and 3,001 ms against 703 ms (1.56 and 4.27; 1.56 against
//    the minimal writes one statement per line, 1,921 ms): the issue touches the same rows whatever the year holds.
//    What went:
//    - booking at commit line by line: the plain issue lines of a queue (new issue lines drawing by FIFO or LIFO,
//      naming no other delivery, serial number or batch, of items no other queued line touches) are booked together
//      by sp_KsiegujWydania: the open deliveries of their items read once (the first 50 of each in the method's
//      order), the take of each line from each delivery reckoned by the running sums of demand against supply, one
//      UPDATE of the deliveries and one INSERT of the allocation rows. The commit went from about 985 ms to about
//      430 ms, of which the UPDATE (2,353 deliveries) and the INSERT (2,353 allocation rows) the minimal writes make
//      too take about 280 ms. EXPLAIN ANALYZE of its reading (1,000 lines):
//        Aggregate
//          CTE l -> Hash Left Join (documents, codes, warehouses)
//                     -> Nested Loop Left Join -> Function Scan on u (1,000 rows)
//                          -> Index Scan using tbldoktransszcz_pkey (loops=1000)
//                          -> Index Only Scan using tblkartop_pkey (loops=1000)
//                     SubPlan -> Index Only Scan using tbldoktransszczdostawy_linia (loops=1000, rows=0)
//          -> Nested Loop (2,353 rows)
//               -> WindowAgg (supply running sums) -> Incremental Sort -> Nested Loop
//                    -> GroupAggregate (1,000 items) -> WindowAgg (demand running sums) -> Hash Anti Join
//                    -> Append -> Limit -> Index Scan using tblkartstanb_otwarte (loops=1000, 6 rows each)
//               -> Function Scan on x (the item's lines, loops=2353)
//    - the line triggers read the document of every line by a whole scan: with 200 documents the planner prefers
//      scanning the table to its key's index, but every row costs a case-insensitive comparison, and three triggers
//      did it for each line (0.1-0.15 ms each). They now find it by the key (Index Scan using tbldoktrans_pkey); the
//      line INSERT went from 650-900 ms to about 300 ms, of which the document's foreign key, which still scans the
//      document table (its check is the server's own) and which the minimal writes pay too, about 185 ms.
//    - the queue entries of inserted lines are written by one statement after the rows, not one by one; the item and
//      the document of a new line are read by one query.
//    Each form is held to the minimal writes sent the same way: the window's form sends every line as a statement
//    of its own, and so does its minimal-writes side (1,706-1,921 ms: 2.5 times the same writes in one statement,
//    the client's prepare, execute and release and the server's planning of each statement). Against it the
//    window's form is 1.56-1.68 times (within the goal); against the writes in one statement it would be 4.3,
//    which is what a window sending a statement per line costs before the engine does anything. Per statement the
//    engine pays the rights check, the queue entry and the document's kept line count. The absolute aim of about
//    0.5 s for the 1,000 lines (the peer-based goal) is not met: 0.92-1.10 s and 2.86-3.00 s.
//    Goals tightened to 1.3 (one statement) and 2 (per line, against the minimal writes sent per line), 15 Dec 2026,
//    100,000 lines, --keep, load 16-21 on 8 cores, median of 7, each line one run:
//      before:  872 ms against 540 ms (1.62); per line 2,131 ms against 921 ms (2.31)
//      after:   799 / 842 ms (0.95), 993 / 555 ms (1.79), 1,246 / 865 ms (1.44); per line 1,694 / 857 ms (1.98),
//               1,902 / 1,071 ms (1.78), 2,336 / 1,220 ms (1.92)
//    The minimal writes themselves moved from 540 to 865 ms between runs on the loaded machine: the spread is the
//    machine's. The per-line goal is met; the one-statement goal of 1.3 is not (0.95-1.79).
//    Where the one-statement save goes (psql, EXPLAIN ANALYZE and function statistics, one run): the line INSERT
//    850 ms, of which the row triggers about 250 ms (reading the document: tblDokTransSzcz_Przed 60-100 ms,
//    tblDokTransSzcz_Sprzedaz 80-110 ms with Fn_KierunekDok, tblDokTransSzcz_Wystawiony 40 ms with
//    Fn_DokTransWystawiony), the foreign keys 230 ms (the document's key 130-150 ms: a scan of 200 documents under
//    the case-insensitive collation; the item's 60-80 ms) and the index entries of the lines; at commit the booking's
//    reading 375 ms (its deliveries by tblkartstanb_otwarte, 1,000 x 0.2 ms, 6 deliveries and 9 pages an item), the
//    delivery UPDATE 495 ms and the allocation INSERT 600 ms, both of which the minimal writes make too (two thirds
//    of the updated deliveries are emptied and leave the open-deliveries index, so their updates re-enter every index).
//    Levers measured:
//    - the lock key (Fn_KluczIndeksu, twice a line) folded into the queries that use it instead of a call: kept;
//    - the kept amount due of the sales document a stock document is bound to, asked for on every line statement
//      even when none is bound (sp_StanDokTransOpis, 146 ms over 1,000 statements): skipped when none is: kept;
//    - byte-wise keys: the document, line, delivery and allocation keys of the four engine tables made citext
//      COLLATE "C" (a copy of the kept database, views and triggers on those columns dropped and made again): 2.31
//      and 2.68, worse. The document's foreign key went from 150 ms to 129 ms and the row triggers by about a
//      quarter, but every comparison of those keys with a key of another table is then made byte-wise and misses
//      that table's case-insensitive index (tblDokTransSzcz_StanDodane went from 10 ms to 1,024 ms): the keys of all
//      the program's tables (112 columns) would have to change together, with the views and routines that compare
//      them. Not kept;
//    - a booking that reads each item's open deliveries once: built before (sp_KsiegujWydania); what it reads now
//      is the deliveries themselves.
//    Levers measured next (100,000 lines, --keep, load 11-17 on 8 cores shared with three other builds; function
//    and trigger times from EXPLAIN ANALYZE of the save and auto_explain of the booking's statements):
//    - the checks of tblDokTransSzcz_Sprzedaz and tblDokTransSzcz_Wystawiony made once per inserting statement
//      (statement triggers over the inserted rows, taken in the order written, so the same line is refused with the
//      same error; changes and deletes stay row by row): 80-110 ms and 40 ms became 10-20 ms and 10-18 ms. Kept;
//    - the booking's arrays filled from one sorted subquery instead of ten aggregates sorting each (the aggregate
//      over the 2,353 allocation rows went from 44-80 ms to 17-26 ms in EXPLAIN ANALYZE). Kept;
//    - the new lines' queue entries reading each document's warehouse once instead of once a line: no difference
//      that showed through the load (14-30 ms against 18-70 ms). Not kept;
//    - a trigger's fixed search path and planner setting cost 2-3 us a call (10,000 calls of an empty trigger): not
//      where the line triggers' time goes. Each case-insensitive key look-up costs 13-14 us (ICU folding), against
//      3 us for a byte-wise one.
//    - the line's document and item looked up byte-wise first (expression indexes on the keys' bytes, the
//      case-insensitive key as the fallback) in tblDokTransSzcz_Przed, the queue entries and the booking's reading:
//      tblDokTransSzcz_Przed 56-101 ms (median 67) against 56-80 ms (median 65) without, five runs each side by
//      side. Not kept. A profile of the line INSERT (perf, six saves) puts a fifth of it in the index entries of
//      the new lines (the case-insensitive keys fold every compared key) and a fifth in the foreign keys and
//      statement triggers, both of which the minimal writes pay too; the row triggers about a fifth.
//    The goal is held to the median of the runs' paired ratios (each engine save measured right beside its minimal
//    writes), 11 runs: 1.27, 1.28, 1.38 (the ratio of the medians 0.94, 1.56, 1.49); per line 1.60, 1.86, 1.79. The
//    engine's save 626-1,022 ms against 539-686 ms. A fourth run (load 6-8, after the sale-line checks were moved
//    into one routine): 1.48 (ratio of the medians 1.24), per line 1.89; 635 ms against 512 ms. The per-line goal is
//    met in every run; the one-statement goal of 1.3 in two of four: the engine's own work left in the save (the
//    row trigger tblDokTransSzcz_Przed, the queue, the booking's reading of the lines and of about 6 open deliveries
//    an item) is about 150-250 ms, as large as the swings of the minimal writes between runs.
//    The minimal writes made complete and minimal (15 Dec 2026): they left out the document's kept line count, the
//    series' counter and the deliveries' day of last movement, which the engine writes; and the planner updated the
//    2,353 deliveries by reading all 100,000 and hashing (162-357 ms against 115-290 ms through the key's index,
//    eight runs each side by side). The rows both sides leave are now compared before the runs. The first run
//    against the complete minimal writes, with none of the changes below but the booking's grouping: 1.31 and 2.08
//    (one statement per line).
//    Levers measured then (100,000 lines, --keep, load 8-25 on 8 cores shared with four other builds; function
//    times from pg_stat_user_functions, statement times from auto_explain, and a perf profile of six saves):
//    - a fifth to a half of the save's processor time folds case-insensitive keys under the Polish ICU collation
//      (str_tolower in 45 % of the samples), most of it in index entries and foreign keys both sides pay;
//    - the checks after an inserting statement look at no document when nothing can be refused (no permit held, no
//      negative price; no approved or fiscalised line, then each document asked once whether it was issued):
//      over 1,000 single-line statements 207 and 83 ms became 19 and 62 ms, over one statement of 1,000 lines
//      9 and 17 ms about 1 ms each. Kept;
//    - the FIFO booking groups the lines of an item by the catalogue's spelling of its code as bytes and joins the
//      lines to their documents by the documents' keys as the lines hold them: its reading 85-104 ms against
//      67-80 ms (median of 15, side by side, the same allocations to the byte). Kept;
//    - the kept line count's addition hands back the binding it read under the row's lock, instead of a second
//      locked read for every statement (29 ms over 1,000 single-line statements). Kept;
//    - the queue entries and the kept line count grouping the lines by their document's key as bytes: 4 and 7 ms
//      less for a statement of 1,000 lines, but a single-line statement paid about three times as much for the
//      queue (246 against 82 ms over 1,000). Not kept;
//    - the row trigger tblDokTransSzcz_Przed with the new line's work first and alone (no other branch's tests):
//      207-469 ms against 196-445 ms for 1,000 lines, twenty runs each side by side. Not kept.
//    Each pair is now measured back to back, the side that goes first taking turns from run to run. Three runs with
//    the engine as kept (load 5-12): one statement 1.33, 1.29, 1.31 (ratio of the medians 1.30, 1.08, 1.14; the
//    engine's save 508-786 ms against 390-688 ms); one statement per line 1.47, 1.78, 1.47 (ratio of the medians
//    1.48, 1.88, 1.48). The per-line goal is met in every run; the one-statement goal of 1.3 in one of three and
//    missed by 0.01-0.03 in the others: what the engine does beyond the minimal writes (the row trigger's look-ups
//    of the item and the document, the queue, the booking's reading of the lines and of about 6 open deliveries an
//    item) is about 100-120 ms, against complete minimal writes of 390-690 ms.
//    Three more runs of the merged tree on the quiet machine (load 0.7-2): one statement 1.30, 1.31, 1.31 (ratio of
//    the medians 1.30, 1.49, 1.28; the engine's save 560-743 ms against 376-571 ms); one statement per line 1.60,
//    1.56, 1.48. The quiet machine does not close the gap: the one-statement goal is met at its edge once in three.
//    Where the engine's own 100 ms went then (EXPLAIN ANALYZE, function statistics and perf of the save): the row
//    trigger 26 ms (the item and the document looked up by their case-insensitive keys, 10 and 5 us a line: each
//    comparison on the way down an index folds both keys under ICU), the booking's reading 69 ms (each queued line
//    found again by its key, 14 us, and its item's spelling in the card file by a merge over all 10,000 items, 9 ms),
//    the queue 8 ms. Levers measured (100,000 lines, --keep, load 1-4):
//    - item codes and line keys found by their bytes first (indexes on the code's and the key's bytes; the
//      case-insensitive key only when the bytes miss, which a code typed in other letters does): the row trigger
//      26 -> 19 ms, the booking's reading 69 -> 52 ms (EXPLAIN ANALYZE). Kept;
//    - the document of a statement's lines read for its first line and remembered for the statement (a setting a
//      statement trigger clears; transfers are looked at line by line and guarded once more after the statement,
//      since a writer can set it too): the row trigger 19 -> 9 ms. Kept;
//    - the booking's lines joined to their deliveries' shares by a hash join instead of arrays carried per item:
//      about 3 ms less in a session's first plans, but the plan kept for the session (its arrays counted as 10
//      rows) made it a nested loop over every pair, 420 ms. Not kept; nor the arrays filled from sorted input
//      instead of ordered aggregates (no difference through the spread);
//    - the queue entries reading each document's warehouse once: the planner hashed every document to do it. Not
//      kept.
//    Three runs (load 1-4): one statement 1.21, 1.18, 1.25 (ratio of the medians 1.20, 1.13, 1.23; the engine's save
//    426-575 ms against 354-511 ms); one statement per line 1.53, 1.54, 1.62. Both goals met in every run; a whole
//    run with the stock at a date: 1.20 and 1.55, stock at a date 0.90 and 1.03, one item 1.76.
//    With the queue entries and the second transfer guard in one statement (a fresh cluster, the data built again):
//    one statement 1.19 (a whole run), 1.21, 1.22, 1.21 at load 1-1.5 (the engine's save 394-434 ms against 321-367
//    ms) and 1.38 in one run while the load rose to 4 (656 ms against 354 ms, ratio of the medians 1.85); one
//    statement per line 1.49-1.66. A session's plans kept: fourteen saves in one session, each save 150 ms and its
//    commit 250-260 ms from the second on.
//    The booking's plan at every size (15 Dec 2026): the queued lines were joined to tblDokTransSzcz plainly, and
//    in a session's first five plans (made for the queue's own 1,000 keys) the planner read and hashed the whole
//    line table: at 20,000 lines 80-116 ms against 3-5 ms for the probes of the byte key's index, which the plan
//    kept after the fifth call used (auto_explain of seven saves in one session). The lines and their documents
//    are now probed by subqueries kept whole by OFFSET 0, so no plan can hash the table: the same probes at
//    20,000, 100,000, 200,000 and 1,000,000 lines from the first save on (lines 3-25 ms, 24 us a probe at 1,000,000
//    where the index is no longer in memory). The benchmark now grows one database through the sizes (--keep: one
//    kept database a size, copied from the one before). Three runs, --keep --fifo, load average 25-45 on 8 cores
//    (other helpers' builds; the first run beside this tree's own build), one statement (one statement per line):
//      20,000 lines:    1.47 (1.95), 1.12 (1.68), 1.46 (1.91)
//      100,000 lines:   1.38 (1.86), 1.19 (1.75), 1.47 (2.09)
//      200,000 lines:   1.22 (1.93), 1.16 (1.48), 1.38 (2.04)
//      1,000,000 lines: 1.39 (1.90), once (built from the 200,000 in 549 s): the engine's save 1,345 ms against
//                       965 ms; its booking's reading about 200 ms, of which 114 ms the first open deliveries of
//                       the 1,000 items read from disk (114 us an item, against 20-50 us at 200,000).
//    The goal of 1.3 is met in the runs at load 25 and missed at load 40: the engine's own work (the row trigger,
//    the queue, the booking's reading) is about the same 200-350 ms at every size, while the minimal writes grow
//    with the indexes they enter (490 ms at 20,000 lines, 645 ms at 200,000, 965 ms at 1,000,000), so the small
//    database has the largest ratio; the processor-bound engine side swells most under load.
//    Measured again after the guards of the login's warehouses, of the values written and of issued documents came
//    onto the line table (15 Dec 2026). Where one save of 1,000 lines goes now (psql, a session's fifth save, 20,000
//    lines; function statistics with track_functions = all, auto_explain of the nested statements, load 25-30): the
//    line INSERT 229 ms, of which the foreign keys 95 ms (both sides pay them), the row trigger tblDokTransSzcz_Przed
//    27 ms and the statement triggers 25 ms; of the new guards tr_MagazynUzytkownika_PozycjeNowe 0.5 ms and
//    tblDokTransSzcz_WystawionyDodane 1.6 ms, while _SprawdzWartosci is never called (its WHEN clause is weighed on
//    each row without a call). The commit 557 ms: the booking's reading 110 ms, the queue 16 ms, and the delivery
//    UPDATE 148 ms and the allocation INSERT 308 ms, which the minimal writes make too. The new guards cost the
//    one-statement save about 2 ms: its fixed cost is the engine's own work, as before. One statement per line
//    (1,000 statements) pays every statement trigger per statement, about 560 ms in all: tblDokTransSzcz_PoDodaniu
//    126 ms, the kept line count 98 ms, the issued-document check 73 ms, tr_PrawoZapisu 43 ms, the warehouses' guard
//    39 ms, Fn_ZapisSprawdzany (asked twice a statement) 67 ms at 33 us a call. The one row trigger left on an insert
//    is tblDokTransSzcz_Przed, whose document is read once a statement already; its look-up of the item cannot move
//    into a statement trigger, which runs after the item's foreign key has refused an unknown item with the server's
//    own message instead of the program's. The booking's delivery UPDATE probes the deliveries' key from 100,000
//    deliveries on (Nested Loop, Index Scan using tblkartstanb_id_key, loops=2353) and hashes them below (10,000
//    deliveries, 4 ms): no plan that grows with the table.
//    Levers measured, not kept: Fn_ZapisSprawdzany in PL/pgSQL or as a SQL function the planner can inline: 15-18
//    against 23-25 us a call (10,000 calls), about 10 ms of a 1,000-statement save.
//    Three runs, --all --keep --fifo, load average 15-29 on 8 cores (four other helpers' builds and a test run; the
//    third beside this tree's own build and tests), one statement: the median of the paired ratios (the engine's save
//    / the minimal writes, their medians), and one statement per line:
//      20,000 lines:    1.41 (716 / 508 ms), 1.28 (747 / 639 ms), 1.38 (704 / 550 ms); per line 1.85, 1.81, 1.68
//      100,000 lines:   1.26 (910 / 733 ms), 1.23 (975 / 787 ms), 1.46 (712 / 492 ms); per line 2.09, 1.54, 1.74
//      200,000 lines:   1.19 (904 / 799 ms), 1.36 (659 / 651 ms), 1.47 (879 / 595 ms); per line 1.70, 1.39, 1.88
//      1,000,000 lines: 1.41 (1,144 / 782 ms), 1.45 (1,037 / 676 ms), 1.35 (785 / 741 ms); per line 1.87, 2.37, 1.72
//    The goal of 1.3 is met in four of twelve and the per-line goal of 2 in ten of twelve. The sizes show no trend
//    (20,000: 1.28-1.41, 200,000: 1.19-1.47): the same engine moves by a quarter from run to run at one size, the
//    spread of the machine's load on the engine's 150-250 ms of its own processor work, which the new guards did not
//    add to. On a quiet machine the same work met the goal (1.19-1.25 above).
//    Like with like (16 Dec 2026). Two things outside the engine's work weighed on its side only:
//    - the minimal writes switched the engine's triggers off and on again around each run (ALTER TABLE), which makes
//      the server drop every plan the session keeps for the statements of those tables' triggers and of the booking:
//      the engine's next save planned them all anew, which a clerk's session does once. Measured in one session at
//      100,000 lines, fourteen saves each way taking turns (load 5-6): 725 ms after the switch against 642 ms without
//      (medians; the pair's difference a median 84 ms, above zero in 12 of 14). The minimal writes now go through a
//      connection of their own with session_replication_role = replica, the foreign keys and the delivery table's own
//      trigger set to fire in every session for the runs' time, so both sides meet the same checks as before and no
//      plan is dropped;
//    - the server's automatic analysis: each run changes about 4,000 lines and allocation rows (written and undone),
//      past the threshold of an analysis at 20,000 lines in nearly every run (two measurements at 20,000 lines left 5-7
//      automatic analyses of the line, allocation and delivery tables each, and 1-7 vacuums). Each ran beside a
//      measured save on the same two processors, and its statistics made the engine plan its statements again. The runs
//      vacuum the tables themselves, so the automatic vacuum is held off for them while they run.
//    Where one save goes (psql, 100,000 lines, a session's fifth save, auto_explain of the nested statements without
//    node timing, function statistics; load 6): the line INSERT 231 ms, of which the foreign keys 62 ms (the document's
//    46 ms: the server's own check compares the key with each of about 100 documents under the case-insensitive
//    collation, 80,000 comparisons; both sides pay it); at commit the allocation INSERT 174 ms (its foreign key to the
//    deliveries 60 ms) and the delivery UPDATE 117 ms, which both sides write. The engine's own: the booking's reading
//    56 ms (67 ms with node timing: the lines probed 4 ms, their documents, items and earlier bookings 9 ms, the first
//    open deliveries of the 1,000 items 22 ms at 7 deliveries and 20 us an item, the running sums 11 ms, the lines
//    spread over their deliveries 11 ms, the final sort and arrays 3 ms), the row trigger tblDokTransSzcz_Przed 24 ms
//    (the item found by its bytes 2.5 ms, the rest the call of a PL/pgSQL trigger for each of 1,000 rows), the queue 14
//    ms written and 3 ms read back, the locks and the items earlier bookings touched 4 ms, the statement triggers about
//    5 ms: about 105 ms in all, each part needed by a rule of the engine (the item refused with the program's message,
//    the lines booked at commit in the lock order, the deliveries read in the method's order).
//    Figures before and between the two changes, one run each: the benchmark as it was, 100,000 lines, 1.20 (455 /
//    389 ms; load 5-7); with the connection of its own but the automatic analysis still on, 1.46 (505 / 311 ms),
//    1.19 (453 / 393 ms) and 1.14 (570 / 486 ms) at 20,000, 100,000 and 200,000 lines (load 4-9).
//    Three runs with both (--keep --fifo; 1,000,000 lines apart with --lines 1000000), cores 2-3 of 8 with the other
//    six busy with other helpers' builds and tests, load average beside each size; one statement: the median of the
//    paired ratios (the engine's save / the minimal writes, their medians); one statement per line:
//      20,000 lines:    1.27 (392 / 306 ms, load 9-12), 1.29 (345 / 262 ms, load 12), 1.29 (345 / 283 ms,
//                       load 19-20); per line 1.63, 1.77, 1.86
//      100,000 lines:   1.15 (453 / 399 ms, load 8-9), 1.20 (404 / 367 ms, load 13-15), 1.17 (600 / 524 ms,
//                       load 19); per line 1.66, 1.76, 1.47
//      200,000 lines:   1.04 (528 / 509 ms, load 6-9), 1.07 (428 / 406 ms, load 16-19), 1.02 (426 / 428 ms,
//                       load 19-22); per line 1.53, 1.45, 1.45
//      1,000,000 lines: 1.32 (574 / 421 ms, load 21-26), 1.32 (531 / 401 ms, load 20-24), 1.35 (557 / 405 ms,
//                       load 20-21); per line 1.70, 1.79, 1.75
//    The goal of 1.3 is met at 20,000, 100,000 and 200,000 lines in every run (at 20,000 at its edge) and missed by
//    0.02-0.05 at 1,000,000; the per-line goal of 2 in all twelve. Where the engine's own work grows at 1,000,000
//    lines (psql, one save after four, load 20; the same counts as the profile above, which was at load 6): the
//    booking's reading 122 ms against 56 ms at 100,000, the row trigger tblDokTransSzcz_Przed 41 ms against 24 ms
//    (its look-up of the item by the code's bytes, one index probe a line with the same plan, 19 ms against 2.5 ms),
//    the queue 18 ms; about 200 ms in all, against minimal writes of about 400 ms. The load explains part of it;
//    the rest, most likely, is that the index and table pages of 1,000 items and their open deliveries spread over
//    50,000 no longer stay in the cluster's 128 MB of shared buffers between saves, while the minimal writes read
//    only the delivery rows they update. Reading fewer pages an item (the open deliveries' stock and price held in
//    their index and read without the table) is the lever left; it needs a new index and was not measured.
//    The server's cache (16 Dec 2026). Beside the rows both sides write, the engine's booking reads the open
//    deliveries of its 1,000 items and the index pages of their lines, items and earlier allocations; at 1,000,000
//    lines these no longer stay in the server's default cache of 128 MB from one save to the next. Measured first on
//    cores 0-1 of 8, with the other six loaded to 27 by three fresh-clone CI runs beside busy loops, then quiet (load
//    1-2); one statement (one statement per line):
//      load 27:  20,000 lines 1.32 (1.95), 1.23 (1.85), 1.31 (2.04); 100,000 1.19 (1.84), 1.18 (1.66), 1.23 (1.70);
//                200,000 1.24 (1.57), 1.20 (1.67), 1.13 (1.63); 1,000,000 1.32 (1.70), 1.39 (1.73), 1.31 (1.85)
//      quiet:    20,000 1.25 (1.98), 1.25 (1.70); 100,000 1.19 (1.57), 1.21 (1.68); 200,000 1.16 (1.59),
//                1.19 (1.64); 1,000,000 1.34 (1.84), 1.32 (1.73) (the engine's save 476-513 ms against 368-385 ms)
//    Where a save goes at 1,000,000 lines (psql, a session's fifth save; load 25): the line INSERT 110-125 ms, of
//    which the foreign keys 36 ms, the row trigger 12 ms and the queue 11 ms (7 ms of it probing the document once for
//    each line); the commit 305-360 ms: the booking's reading 51 ms (the lines, documents and items 10 ms, the first
//    open deliveries of the 1,000 items 20 ms, the running sums and the spread 20 ms), the delivery UPDATE 118 ms and
//    the allocation INSERT 149 ms, which the minimal writes make too.
//    With a cache of 2 GB set by hand on the same database (load 25): 1,000,000 lines 1.27 and 1.24 (the engine's
//    save 442-446 ms against 336-351 ms). The program's own server now keeps an eighth of the machine's memory for its
//    cache, between 128 MB and 2 GB (the test cluster is made by the same code: 2 GB on this machine). Four runs of
//    the three sizes and three of the largest, each on its database built anew in the new cluster (cores 0-1; the
//    first run of the three sizes beside a whole test run on the other six cores, load 7, the rest quiet, load 1-2):
//      20,000 lines:    1.34 (1.74, load 7), 1.28 (1.71), 1.26 (1.82), 1.17 (1.72)
//      100,000 lines:   1.18 (1.63, load 7), 1.19 (1.64), 1.20 (1.58), 1.12 (1.53)
//      200,000 lines:   1.21 (1.73, load 7), 1.20 (1.61), 1.20 (1.67), 1.15 (1.47)
//      1,000,000 lines: 1.10 (1.57; the engine's save 454 ms against 553 ms), 1.23 (1.66; 441 / 356 ms),
//                       1.19 (1.67; 447 / 369 ms)
//    Every ratio within its goal in the runs on the quiet machine; the one miss, 1.34 at 20,000 lines, ran beside a
//    whole test run. The cache does nothing for the small databases, where the engine's fixed work of about 80-100 ms
//    weighs most against the smallest minimal writes (250-410 ms).
//    Levers measured and not kept:
//    - the open deliveries' stock, price, day of last movement and key held in their index (INCLUDE) and read
//      without the table: 1.22 and 1.20 at 1,000,000 lines, but the save took 763-804 ms against 532-600 ms before.
//      Every update of a delivery's stock then enters every index of the table (heap-only updates 0 of 18,128, all of
//      them before), which both sides pay and a clerk waits for;
//    - the queue entries of a statement's new lines probing each document once instead of once a line: the queue
//      statement 11 -> 5 ms for 1,000 lines in one statement, but 76 -> 216 us for each single-line statement, the
//      window's form (function statistics over 3,000 statements).
//    A fair hand side (16 Dec 2026). The minimal writes ran with sequential scans allowed, so each line's document
//    check (its foreign key) scanned all the documents while the engine has its lines' checks planned through the
//    key's index (sp_PlanLinii): 0.91-1.09 at 200,000 lines, 1.60 once the hand side had the same setting. They now run
//    with the planner's settings of the engine's save (no sequential scans, no compiling), the plan a person would
//    write; the engine's side is unchanged, so a slower engine moves only its own side. 20,000 lines, --fifo, load
//    average 36-38 on 8 cores shared with seven other helpers' builds and tests, median of the paired ratios (the
//    engine's save / the minimal writes, their medians), one statement and one statement per line:
//      the booking as it was:            1.15 (653 / 541 ms), per line 2.00 (2,172 / 1,042 ms): exit 0
//      the booking probing by key alone: 1.59 (941 / 693 ms), per line 2.03 (3,001 / 1,678 ms);
//                                        1.33 (558 / 355 ms), per line 2.34 (1,915 / 778 ms): exit 1
//    The booking's own commit alone, psql, 1,000 issue lines against 1,000 deliveries, six saves each side taking
//    turns twice: 218-362 and 252-314 ms as it was, 169-346 and 188-486 ms probing by key alone: no difference that
//    shows through the load. Both goals are missed at this load with the fair hand side: one statement by its
//    engine's fixed work (row trigger, queue, the booking's reading), one statement per line by the statement
//    triggers every statement pays (per 1,000 single-line statements, function statistics: the issued-document check
//    138 ms, tblDokTransSzcz_PoDodaniu 107 ms, the kept line count 82 ms, Fn_ZapisSprawdzany 64 ms over three calls a
//    statement, tblDokTransSzcz_Przed 46 ms, tr_WyslaneDoFK 40 ms, tblDokTransSzcz_PrzedDodaniem 30 ms, the
//    warehouses' guard 29 ms, sp_PlanLinii 28 ms over two calls, tr_PrawoZapisu 27 ms).
//    The writer's check and the sent documents' guard (16 Dec 2026). Every line the engine's side inserts fired
//    tr_WyslaneDoFK (the lines of documents sent to the accounting program), which turned the line into a document
//    of its columns before asking whether the writer is checked at all and then asked Fn_ZapisSprawdzany, a SQL
//    function planned anew at every call (116 us; three more calls each statement): about 120 us a line, 120 ms of
//    a 1,000-line save and of the window's 1,000 statements alike. Now the writer's check keeps its plan and compares
//    the table's owner with the writer's role by its number (7 us); the inserted lines are asked once a statement
//    whether their document was sent (tr_WyslaneDoFK_PozycjeNowe, as the deleted ones were), and the row's document
//    of columns is made only for the writers checked; the queue's entries of a statement's new lines and the
//    booking's arming are one statement; and the booking keeps its plans for the session (sp_KsiegujKolejke says
//    why). Per 1,000 single-line statements in psql (backend processor time, five runs each side by side, load
//    18-25): 1,564 ms as it was, 1,391 ms now (medians). 20,000 lines, --lines 20000 --fifo --keep, load average
//    17-29 on 8 cores (other helpers' builds and tests), one statement and one statement per line, the median of
//    the paired ratios (the engine's save / the minimal writes, their medians):
//      before (the tree as it was):   1.75 (819.7 / 399.7 ms), per line 2.37 (2,514 / 1,151 ms): exit 1
//      after, the writer's check, the document of columns, the arming and the plans only:
//                                     1.43 (660.2 / 477.1 ms), per line 2.06 (1,985 / 1,078 ms)
//      after, all of it:              1.52 (1,053 / 647 ms; the minimal writes at their slowest of the day), per line
//                                     2.31; 1.15 (555.0 / 488.8 ms), per line 2.17 (1,833 / 900 ms); 1.35 (715.6 /
//                                     514.4 ms), per line 2.07 (1,701 / 938 ms); 1.31 (439.0 / 360.0 ms), per line
//                                     2.14 (1,634 / 763 ms)
//      100,000 lines, once:           1.46 (1,270 / 828 ms), per line 2.15 (3,615 / 1,698 ms)
//    The sizes of 200,000 and 1,000,000 lines were not measured this time (their data take a quarter of an hour and
//    more to build on this machine). One statement now meets 1.3 in one run of five at 20,000 lines and misses it by
//    0.01 in another (1.15-1.52, against 1.75 before); one statement per line is within 2 in none (2.06-2.31, against
//    2.37). What each single-line statement still pays beyond its minimal writes, about 0.9 ms (backend processor time
//    of the trigger functions, psql, load 18-25, per statement): the queue's entry and arming
//    (tblDokTransSzcz_PoDodaniu) 0.14-0.19 ms, the kept line count 0.11-0.19 ms (an update of the same kept row by
//    every statement, whose versions pile up within the transaction), the issued-document check 0.10 ms, the row
//    trigger 0.07-0.09 ms, the planner's setting for the lines' checks (sp_PlanLinii, twice) 0.03 ms, the
//    administrator's check (Fn_IsSysAdmin, twice) 0.04 ms, the writer's check (three times) 0.02 ms; and the server
//    reads the trigger conditions of the values' guard (_SprawdzWartosci) anew for every statement, about 2 % of its
//    processor time (perf; the check constraints, read so too, another 6 %, which the minimal writes pay as well).
//    The statement triggers after a line INSERT made one (16 Dec 2026). Six triggers fired after every inserting
//    statement, each reading the statement's lines and their document again: the queue and the arming, the kept line
//    count, the sale lines' checks, the issued-document check, the warehouses' guard and the sent documents' guard.
//    Now two: tblDokTransSzcz_PoDodaniu, the engine's (one look at the lines; when they name one document, as a
//    window's statement always does, one statement reads the document, adds to its kept row and queues the lines,
//    and the row's addition hands back its approved and fiscalised counts, which answer the issued check of a
//    document bound to no sales document without reading its lines), and tblDokTransSzcz_ZapisujacyDodane, the
//    writer's (warehouses and sent documents, one read of the documents, only for the writers checked). The kept row,
//    added to by every statement of a transaction, was found by its key through every version the earlier statements
//    left (35 us an addition over 1,000 statements, growing with them); the version the last addition left is now
//    remembered for the transaction and taken by its place when it is still the row's latest (13 us). The row trigger
//    asks for the table check only when the table is not its own. Each rule and refusal stays as it was (the same
//    codes and words; the first line refused is the one reported).
//    Per 1,000 single-line statements in one transaction (psql, the statements only, 20,000 lines, load 3-4): backend
//    processor time 552-768 ms before (median of nine 705), 464-718 ms after (median 475); function statistics (two
//    runs each): the six statement triggers 315-331 ms before, the two 129-210 ms after; the row trigger 51-56 ms
//    before, 30-48 ms after.
//    The benchmark, --keep --fifo, 20,000, 100,000 and 200,000 lines in one database grown through the sizes (the
//    200,000 built from the 100,000 in 45 s), 8 cores shared with other helpers' builds and tests; one statement and
//    one statement per line, the median of the paired ratios (the engine's save / the minimal writes, their medians):
//      before (the tree as it was, load 8.5-13):   20,000 lines 1.95 (646 / 319 ms), per line 2.37 (1,797 / 727 ms);
//                                                  100,000 1.27, per line 1.86; 200,000 1.35, per line 1.91: exit 1
//      after, the first run (the engine's trigger only, load 6-9): 20,000 lines 1.43, per line 2.07 (1,178 / 575 ms)
//      after, all of it (load 3-10, the first run beside this tree's own test build):
//                                                  20,000 lines 1.32 (393 / 278 ms), per line 1.97 (1,419 / 753 ms);
//                                                  100,000 1.33, per line 1.71; 200,000 1.27, per line 1.68
//                                                  20,000 lines 1.44 (372 / 271 ms), per line 1.94 (1,353 / 705 ms);
//                                                  100,000 1.28, per line 1.95; 200,000 1.22, per line 1.50
//                                                  20,000 lines 1.48 (378 / 248 ms), per line 1.80 (1,207 / 666 ms);
//                                                  100,000 1.43, per line 1.85; 200,000 1.19, per line 1.77
//      after, 20,000 lines alone (load 7-9):       1.24 (515 / 402 ms), per line 1.84 (1,302 / 683 ms): exit 0
//    One statement per line is now within 2 in every run at every size (1.50-1.97, against 1.86-2.37 before, 2.37 at
//    20,000 lines); its margin is thinnest at 20,000 lines, where the minimal writes are smallest. One statement meets
//    1.3 in four runs of ten (1.19-1.48; 1.27-1.95 before): its fixed work beyond the minimal writes is still the row
//    trigger on each line, the queue and the booking's reading at commit (the one-statement save gained about 10 ms,
//    the queue no longer probing the document once a line), about 100-130 ms against minimal writes of 250-400 ms.
//    Where the one-statement save's own work goes now (16 Dec 2026; psql, a session's fifth save, 100,000 lines,
//    function statistics with track_functions = all and auto_explain of the nested statements without node timing,
//    load 7-8): the line INSERT 133 ms, of which the row trigger tblDokTransSzcz_Przed 12 ms (1,000 calls) and
//    tblDokTransSzcz_PoDodaniu 6.5 ms; the commit 420 ms, of which the delivery UPDATE 147 ms and the allocation
//    INSERT 174 ms (both sides write them), the booking's reading 73 ms, the queue read back 3.4 ms and the rest of
//    sp_KsiegujKolejke 7 ms. The engine's own work is about 110-120 ms, the booking's reading 60 % of it. With node
//    timing (20,000 lines) the reading splits into the lines, documents, items and earlier bookings (about 19 ms),
//    the items grouped (12 ms), the open deliveries, 7 an item (18 ms), the running sums and the spread over the
//    deliveries (17 ms), and the final sort and arrays (13 ms): no one piece is large enough to show through the
//    runs' spread. The row trigger, once the largest piece, is a tenth of it.
//    Lever measured, not kept: the booking's reading planned once for the session (plan_cache_mode set to
//    force_generic_plan on sp_KsiegujWydania in the kept database, two saves each way taking turns): the reading
//    91 and 118 ms against 105 and 78 ms planned for each call, the commit 484 and 461 against 573 and 353 ms;
//    planning it anew at each commit costs nothing that shows.
//    The benchmark as it stands (--keep --fifo, load 8-12 on 8 cores shared with other helpers' builds and tests),
//    one statement (one statement per line), the median of the paired ratios:
//      20,000 lines:    1.27 (1.57; 627 / 495 ms), 1.18 (2.00; 585 / 491 ms), 1.18 (2.06; 475 / 472 ms)
//      100,000 lines:   1.47 (1.91; 556 / 380 ms), 1.18 (1.68; 527 / 373 ms, the ratio of the medians 1.41)
//      200,000 lines:   1.10 (1.69; 516 / 497 ms)
//    The one-statement goal is met in five of six and missed at 100,000 lines in a run whose minimal writes were
//    among the day's fastest (380 ms); one statement per line misses 2 once by 0.06 at 20,000 lines. The engine's own
//    work (110-180 ms) is as large as the minimal writes' swing between runs (373 to 497 ms).
//    The same on a quiet machine (load 1-2, nothing else running; --keep --fifo, one run, exit 1):
//      20,000 lines:    1.39 (2.00; 409 / 314 ms)
//      100,000 lines:   1.22 (1.74; 353 / 280 ms)
//      200,000 lines:   1.81 (1.83; 553 / 286 ms)
//    Quiet, the minimal writes are faster while the engine's save of 200,000 lines is not: there the goal is missed
//    by the engine itself, not by the machine. Its commit in psql (200,000 lines, saves 6 and 7 of one session, no
//    vacuum between): 420-500 ms, of which the delivery UPDATE 181 ms (its 2,353 rows found in 33 ms, the rest
//    writing them and their index entries), the allocation INSERT 190 ms (86 ms of it the rows' after-row checks)
//    and the booking's reading 76 ms; the next lever is why the same rows cost the engine's UPDATE and INSERT more
//    than the minimal writes'.
//    The machine's processors (17 Dec 2026). This machine's eight processors are not alike: a plain loop takes 0.64 s
//    on some and 0.95 s on others, and which are which changes from hour to hour (the host's other guests). With the
//    server free to run on two of them, each save ran at the speed of the processor it landed on: the pairs fell
//    into a fast mode (the engine 310 ms against 230 ms, 1.35) and a slow one (500 against 370 ms), the two sides of
//    one pair often in different modes, and the median of the paired ratios swung between 0.86 and 1.34 over the same
//    tree. The server is now pinned to one processor for the runs (taskset -pc on the postmaster and its processes),
//    the benchmark to another: the pairs then agree to a few per cent. Measured so, the engine's own work in one save
//    of 20,000 lines (psql, statement times; the same statements of the minimal writes beside it): the line INSERT
//    75 ms against 60 ms (the row trigger about 10 ms, the statement triggers 6 ms), the commit about 250 ms against
//    the UPDATE and INSERT's 168 ms: the booking's reading about 45 ms, and the delivery UPDATE 134 against 110 ms:
//    it found each delivery's row by its key and then updated the row by its place (a second look-up a delivery),
//    where the minimal writes update through the key's index at once.
//    Levers measured, A/B in one psql session, the two versions of the booking loaded in turn (6 rounds of 3 saves,
//    medians of the commit):
//    - the supply's running sums, and whether an item's deliveries cover its demand, reckoned within each item's
//      probe of its open deliveries, which its index gives in the method's order, instead of a sort and two windows
//      over all the queue's deliveries (7,000 rows for 1,000 items): 398 -> 378 ms. Kept;
//    - the delivery UPDATE joined to the deliveries' key's index directly (hash joins set aside for that statement,
//      as the minimal writes have them): 380 -> 363 ms. Kept;
//    - the lines' arrays of each item filled without sorting each (five ordered aggregates a group): no difference
//      that showed. Not kept.
//    The benchmark, --keep --fifo, the server on one processor and the benchmark on another (load 0.6-2, nothing
//    else running), one statement (one statement per line), the median of the paired ratios:
//      before (the booking as it was):  20,000 lines 1.33 (1.74; 469-540 / 344-415 ms): exit 1
//      after:                           20,000 lines 1.29 (1.72) and 1.27 (1.75; 429-466 / 302-376 ms); 100,000 1.24
//                                       (1.80; 334-351 / 270-285 ms); 200,000 1.24 (1.79); 1,000,000 lines (built
//                                       from the 200,000 in 261 s) 1.24 (1.65; 429 / 354 ms): exit 0
//    Every size from 20,000 to 1,000,000 lines is within both goals; the smallest database keeps the thinnest margin,
//    its minimal writes being the smallest against the engine's fixed work (the row trigger, the queue, the reading).
//    The kept line count added to by one routine (17 Dec 2026): the inserted lines' statement trigger no longer adds to
//    the document's kept row itself but through sp_StanDokTransDodaj, as the other writers of lines do, which keeps the
//    place of the row's last version for the transaction (the trigger kept it before). A/B in psql on the kept 20,000
//    lines, the two versions of the three routines loaded in turn (four rounds of two), the server on one processor:
//    1,000 single-line statements in one transaction 1,234-1,812 ms before (median 1,706), 1,270-1,975 ms after
//    (median 1,717), load 13-16 on 8 cores. The benchmark after it (--lines 20000 --fifo --keep, the server and the
//    benchmark pinned): one statement 1.09 (1,113 / 1,053 ms), one statement per line 1.80 (5,008 / 2,649 ms): exit 0.
// 2. Stock at a date for all items (Fn_StanMagazynuNaDzien, every warehouse) against the bare aggregate of the same
//    rows: one plain SUM of the quantities and values of the allocation rows up to that date (a delivery's receipt is
//    one of them), without the grouping by warehouse and item the routine does. Both run without parallel workers,
//    so that both are one process reading the same rows. Goal: within 2 times.
// 3. Stock of one item at a date, every warehouse, against the bare indexed sum of the item's rows. Goal: within 2.
//
// Run it against the test cluster:  build/tests/kalvero_testdb start && build/bench/bench_stock_fifo
// (stop the cluster afterwards with build/tests/kalvero_testdb stop). Where the processors do not all run at one speed,
// pin the server to one of them and the benchmark to another (taskset -c 5 build/tests/kalvero_testdb start, or
// taskset -pc on the postmaster and its processes; taskset -c 7 build/bench/bench_stock_fifo). It works in a database
// of its own, made from the cluster's template and dropped at the end; with --keep the data are built once into a
// database left in place and reused by later runs, upgraded to the program's current schema and routines. --fifo
// measures only the issue.
#include "BenchData.h"
#include "BenchMinimalWrites.h"
#include "BenchScratchDb.h"
#include "U_DbConnection.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace kalvero;
using kalvero::bench::median;

namespace {

// The size of the year's data: 10 deliveries and 10 issue lines of each item, so 20 lines of tblDokTransSzcz an
// item; built in blocks of 1,000 items by --builders connections at once, each on its own blocks.
int g_items = 10000;
int g_builders = 2;
constexpr int kDeliveriesPerItem = 10;
constexpr int kLinesPerItem = 2 * kDeliveriesPerItem;
constexpr int kLines = 1000;
constexpr int kRuns = 11;
constexpr int kDateRuns = 15;

// One builder's share of the blocks [first, last): receipts of its items in ten rounds a month apart, and after each
// round an issue of them, one document per thousand items, booked by the engine as any writer's documents are.
// Numbers are typed (the round's thousand and the block), so builders of one code do not queue on its counter and
// blocks added later do not meet the numbers of earlier ones.
void buildShare(DbConnection& db, int builder, int first, int last) {
    for (int round = 0; round < kDeliveriesPerItem; ++round) {
        for (int block = first + builder; block < last; block += g_builders) {
            for (const int kod : {101, 213}) {
                DbTransaction tx(db);
                const QString doc = QStringLiteral("{BENCH-%1-%2-%3}").arg(kod).arg(round).arg(block);
                db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, "
                                       "IDOdbiorcy, Waluta) VALUES (?, 1, ?, ?, ?, 1, 'ZŁ')"),
                        {doc, kod, round * 1000 + block + 1,
                         QDate(2025, 1, 1).addDays(30 * round + (kod == 101 ? 0 : 15))});
                // UID from the column default; a line naming no delivery points to itself.
                db.exec(QStringLiteral(
                            "INSERT INTO tblDokTransSzcz (UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                            "VAT) "
                            "SELECT ?, 1, 'T' || lpad(i::text, 6, '0'), "
                            "       CASE WHEN ? = 101 THEN 3 + (i * 7 + ?) % 10 ELSE 1 + (i * 3 + ?) % 4 END, "
                            "       round(1 + ((i * 13 + ?) % 997) / 10.0, 2), 0, '23' "
                            "  FROM generate_series(? * 1000 + 1, ? * 1000 + 1000) i"),
                        {doc, kod, round, round, round, block, block});
                tx.commit();
            }
        }
    }
}

// Grows the year's data to g_items items (the items already there keep their rows): the sizes are measured one
// after the other in one database, each built on the one before.
void grow(DbConnection& db) {
    const int have = db.scalar(QStringLiteral("SELECT count(*) FROM tblKartOp")).toInt();
    if (have == 0)
        db.execScript(bench::Slowniki() + bench::KodyDok({bench::kKodPZ, bench::kKodWZ, bench::kKodRW}));
    if (have >= g_items)
        return;
    db.exec(QStringLiteral("INSERT INTO tblKartOp (WK, Indeks, Nazwa, Asortyment, AsortymentNazwa, JM, VAT) "
                           "SELECT 1, 'T' || lpad(i::text, 6, '0'), 'Towar ' || i, 1, 'Towary', 'szt', '23' "
                           "  FROM generate_series(?::integer, ?::integer) i"),
            {have + 1, g_items});
    const int first = have / 1000, last = g_items / 1000;
    if (g_builders == 1) {
        buildShare(db, 0, first, last);
    } else {
        std::vector<std::thread> threads;
        std::vector<std::string> errors(g_builders);
        const QString name = db.databaseName();
        for (int b = 0; b < g_builders; ++b)
            threads.emplace_back([&, b] {
                try {
                    DbConnection c;
                    c.open(test::TestServer::adminParams(name));
                    buildShare(c, b, first, last);
                } catch (const EDatabaseError& e) {
                    errors[b] = e.allDescriptions().toStdString();
                } catch (const std::exception& e) {
                    errors[b] = e.what();
                }
            });
        for (std::thread& t : threads)
            t.join();
        for (const std::string& e : errors)
            if (!e.empty())
                throw std::runtime_error(e);
    }
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

// The issue to save: 1,000 distinct items spread over the catalogue, each for a quantity that needs one to three
// deliveries.
void preparePlan(DbConnection& db) {
    db.execScript(QStringLiteral("CREATE UNLOGGED TABLE bench_plan (UID text, Indeks text, Ilosc numeric(18, 3))"));
    db.exec(QStringLiteral("INSERT INTO bench_plan "
                           "SELECT '{BENCH-WZ-' || lpad(n::text, 4, '0') || '}', "
                           "       'T' || lpad((n * s - least(3, s - 1))::text, 6, '0'), 4 + n % 17 "
                           "  FROM generate_series(1, 1000) n, (SELECT ?::integer / 1000 AS s) k"),
            {g_items});
}

const char* kInsertLines =
    "INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, VAT, WybranaDostawaUID) "
    "SELECT p.UID, ?, 1, p.Indeks, p.Ilosc, 20, 24.6, '23', p.UID FROM bench_plan p ORDER BY p.UID";

QString header(int run, const char* kind) {
    return QStringLiteral("{BENCH-%1-%2}").arg(QLatin1String(kind)).arg(run);
}

void insertHeader(DbConnection& db, const QString& uid, int number) {
    db.exec(QStringLiteral("INSERT INTO tblDokTrans (UID, Nr_Mag, KodDok, Nr_dokum, Data_wystawienia, IDOdbiorcy, "
                           "Waluta) VALUES (?, 1, 201, ?, '2026-03-01', 1, 'ZŁ')"),
            {uid, number});
}

// The plan's lines as the window sends them, one statement per line.
struct PlanLine {
    QString uid, indeks, ilosc;
};

std::vector<PlanLine> planLines(DbConnection& db) {
    std::vector<PlanLine> out;
    for (const DbRow& r :
         db.exec(QStringLiteral("SELECT UID, Indeks, Ilosc::text AS Ilosc FROM bench_plan ORDER BY UID")))
        out.push_back({r.str(QStringLiteral("UID")), r.str(QStringLiteral("Indeks")), r.str(QStringLiteral("Ilosc"))});
    return out;
}

// The lines in one statement (a copy or an import), or one statement per line (the window's save, each a round trip
// with bound values).
void insertLines(DbConnection& db, const QString& doc, const std::vector<PlanLine>* perLine) {
    if (!perLine) {
        db.exec(QString::fromLatin1(kInsertLines), {doc});
        return;
    }
    for (const PlanLine& l : *perLine)
        db.exec(
            QStringLiteral("INSERT INTO tblDokTransSzcz (UID, UID_MainTab, WK, Indeks, IloscBrutto, Cena, CenaBrutto, "
                           "VAT, WybranaDostawaUID) VALUES (?, ?, 1, ?, ?::numeric, 20, 24.6, '23', ?)"),
            {l.uid, doc, l.indeks, l.ilosc, l.uid});
}

// Allocation rows of the saved issue that differ from the recorded result (none when the engine booked the same).
int differences(DbConnection& db) {
    return db
        .scalar(QStringLiteral(
            "SELECT count(*) FROM ((SELECT UID_Linii::text, UID_Dostawy::text, Ilosc, CenaZakupu FROM bench_alloc "
            "       EXCEPT ALL "
            "       SELECT a.UID_Linii::text, a.UID_Dostawy::text, a.Ilosc, a.CenaZakupu FROM tblDokTransSzczDostawy a "
            "         JOIN bench_plan p ON p.UID = a.UID_Linii) "
            "      UNION ALL "
            "      (SELECT a.UID_Linii::text, a.UID_Dostawy::text, a.Ilosc, a.CenaZakupu FROM tblDokTransSzczDostawy a "
            "         JOIN bench_plan p ON p.UID = a.UID_Linii "
            "       EXCEPT ALL "
            "       SELECT UID_Linii::text, UID_Dostawy::text, Ilosc, CenaZakupu FROM bench_alloc)) d"))
        .toInt();
}

// Every row a save leaves, apart from the allocation rows (compared by differences()), without what differs by
// nature between two saves of the same issue: the document's key and number and the times of writing.
const char* kRowsWritten =
    "SELECT 'dokument' AS t, to_jsonb(h) - 'uid' - 'nr_dokum' - 'aktualizacja' AS r FROM tblDokTrans h WHERE h.UID = ? "
    "UNION ALL SELECT 'pozycja', to_jsonb(l) - 'uid_maintab' - 'aktualizacja' FROM tblDokTransSzcz l "
    "  WHERE l.UID IN (SELECT UID FROM bench_plan) "
    "UNION ALL SELECT 'stan dokumentu', to_jsonb(s) - 'uid' FROM tblDokTransStan s WHERE s.UID = ? "
    "UNION ALL SELECT 'dostawa', to_jsonb(s) FROM tblKartStanB s WHERE s.ID IN (SELECT ID FROM bench_after)";

// The engine's save: the header and the 1,000 lines in one transaction, committed; the engine books the lines at
// commit. Deleting the document afterwards gives the stock back. `check`: the result is compared with the recorded
// one first (outside the time).
double engineRun(DbConnection& db, int run, const std::vector<PlanLine>* perLine, bool check = false) {
    const QString doc = header(run, perLine ? "WZL" : "WZ");
    QElapsedTimer t;
    t.start();
    db.beginTransaction();
    insertHeader(db, doc, 0);
    insertLines(db, doc, perLine);
    db.commit();
    const double ms = t.nsecsElapsed() / 1e6;
    if (check && differences(db) != 0)
        throw std::runtime_error("the engine's save did not book the recorded result");
    if (check && !perLine) {
        db.execScript(QStringLiteral("CREATE UNLOGGED TABLE bench_rows (t text, r jsonb)"));
        db.exec(QStringLiteral("INSERT INTO bench_rows ") + QString::fromLatin1(kRowsWritten), {doc, doc});
    }
    db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {doc});
    return ms;
}

// Saves the issue once for good to learn its result (the stock of every delivery it drew on and its allocation
// rows), then deletes it again, which gives the stock back.
void recordResult(DbConnection& db) {
    db.execScript(QStringLiteral("CREATE UNLOGGED TABLE bench_before AS SELECT s.ID, s.BO, s.PR, s.OstatniRuch "
                                 "FROM tblKartStanB s "
                                 "WHERE (s.Nr_Mag, s.WK, s.Indeks) IN (SELECT 1, 1, Indeks FROM bench_plan)"));
    const QString doc = header(0, "WZ");
    db.beginTransaction();
    insertHeader(db, doc, 0);
    db.exec(QString::fromLatin1(kInsertLines), {doc});
    db.commit();
    db.execScript(QStringLiteral(
        "CREATE UNLOGGED TABLE bench_alloc AS SELECT a.* FROM tblDokTransSzczDostawy a JOIN bench_plan p ON p.UID = "
        "a.UID_Linii; "
        "CREATE UNLOGGED TABLE bench_after AS SELECT s.ID, s.BO, s.PR, s.OstatniRuch FROM tblKartStanB s "
        "WHERE s.UID_MainTab IN (SELECT UID_Dostawy FROM bench_alloc)"));
    std::printf("the issue draws on %d deliveries (%.2f a line), and empties %d of them\n",
                db.scalar(QStringLiteral("SELECT count(*) FROM bench_alloc")).toInt(),
                db.scalar(QStringLiteral("SELECT count(*) FROM bench_alloc")).toInt() / double(kLines),
                db.scalar(QStringLiteral("SELECT count(*) FROM bench_after WHERE BO + PR = 0")).toInt());
    db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {doc});
    db.execScript(QStringLiteral("VACUUM ANALYZE"));
}

// The minimal writes of the same result, committed: every row the engine's save leaves, written directly without
// the engine: the series' counter moved on for the document's number, the same header and lines, the document's kept
// line count, the same delivery rows set to their precomputed stock and day of last movement (found by their key,
// 2,353 of 100,000: left to itself the planner would read the whole table for them), and the same allocation rows.
// Written and undone afterwards through the minimal writes' own connection (openMinimalWrites), where the engine's
// triggers do not fire.
// `perLine`: the lines sent one statement each, as the window's form sends them. `check`: the rows left are compared
// with those of the engine's save first (bench_rows), so that neither side writes less than the other.
double baselineRun(DbConnection& db, int run, const std::vector<PlanLine>* perLine = nullptr, bool check = false) {
    const QString doc = header(run, perLine ? "BASEL" : "BASE");
    db.beginTransaction();
    // The plan a person would write, with the planner's settings the engine's save has: the deliveries by their key's
    // index (left to itself the planner reads the whole table for them), each line's document checked through its
    // key's index as the engine has its lines' checks planned (sp_PlanLinii; under the case-insensitive collation a
    // scan of the documents costs many times what the planner reckons), and no compiling of the statements.
    db.execScript(QStringLiteral("SET LOCAL enable_hashjoin = off; SET LOCAL enable_mergejoin = off; "
                                 "SET LOCAL enable_seqscan = off; SET LOCAL jit = off"));
    QElapsedTimer t;
    t.start();
    const int number = db.scalar(QStringLiteral("UPDATE toolNumeracjaDok SET OstatniNr = OstatniNr + 1 "
                                                "WHERE Nr_Mag = 1 AND KodDok = 201 AND Rok = 2026 RETURNING OstatniNr"))
                           .toInt();
    insertHeader(db, doc, number);
    insertLines(db, doc, perLine);
    db.exec(QStringLiteral("INSERT INTO tblDokTransStan (UID, Pozycji) VALUES (?, ?)"), {doc, kLines});
    db.exec(QStringLiteral("UPDATE tblKartStanB s SET BO = a.BO, PR = a.PR, OstatniRuch = a.OstatniRuch "
                           "FROM bench_after a WHERE s.ID = a.ID"));
    db.exec(QStringLiteral("INSERT INTO tblDokTransSzczDostawy (UID_Linii, UID_Dostawy, Ilosc, NaBO, CenaZakupu, "
                           "CenaUstalona, Nr_Mag, WK, Indeks, Data, Rozchod) "
                           "SELECT UID_Linii, UID_Dostawy, Ilosc, NaBO, CenaZakupu, CenaUstalona, Nr_Mag, WK, Indeks, "
                           "Data, Rozchod FROM bench_alloc ORDER BY ID"));
    db.commit();
    const double ms = t.nsecsElapsed() / 1e6;
    QString differing;
    if (check) {
        const QString rows = QString::fromLatin1(kRowsWritten);
        const DbRows diff = db.exec(
            QStringLiteral("(SELECT t, r::text FROM bench_rows EXCEPT ALL SELECT t, r::text FROM (%1) x) "
                           "UNION ALL (SELECT t, r::text FROM (%1) x EXCEPT ALL SELECT t, r::text FROM bench_rows) "
                           "LIMIT 1")
                .arg(rows),
            {doc, doc, doc, doc});
        if (!diff.empty())
            differing = diff[0].str(QStringLiteral("t")) + QLatin1Char(' ') + diff[0].str(QStringLiteral("r"));
        else
            std::printf("the minimal writes leave the same %d rows as the engine's save (and its allocation rows)\n",
                        db.scalar(QStringLiteral("SELECT count(*) FROM bench_rows")).toInt());
    }

    db.beginTransaction();
    db.exec(QStringLiteral("DELETE FROM tblDokTransSzczDostawy WHERE UID_Linii IN (SELECT UID FROM bench_plan)"));
    db.exec(QStringLiteral("UPDATE tblKartStanB s SET BO = b.BO, PR = b.PR, OstatniRuch = b.OstatniRuch "
                           "FROM bench_before b WHERE s.ID = b.ID"));
    db.exec(QStringLiteral("DELETE FROM tblDokTransStan WHERE UID = ?"), {doc});
    db.exec(QStringLiteral("DELETE FROM tblDokTrans WHERE UID = ?"), {doc});
    db.commit();
    if (!differing.isEmpty())
        throw std::runtime_error("the minimal writes leave other rows than the engine's save: " +
                                 differing.toStdString());
    return ms;
}

// Updates of delivery rows so far, and how many of them stayed on their page.
std::pair<qint64, qint64> stockUpdates(DbConnection& db) {
    db.exec(QStringLiteral("SELECT pg_stat_force_next_flush()"));
    db.exec(QStringLiteral("SELECT pg_stat_clear_snapshot()"));
    const DbRows r = db.exec(
        QStringLiteral("SELECT n_tup_upd, n_tup_hot_upd FROM pg_stat_user_tables WHERE relname = 'tblkartstanb'"));
    return {r[0].integer(QStringLiteral("n_tup_upd")), r[0].integer(QStringLiteral("n_tup_hot_upd"))};
}

double timed(const std::function<void()>& f) {
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

int benchFifo(DbConnection& db) {
    // What a run cut short left in the database.
    db.execScript(
        QStringLiteral("DROP TABLE IF EXISTS bench_plan, bench_before, bench_alloc, bench_after, bench_rows"));
    preparePlan(db);
    recordResult(db);
    const std::vector<PlanLine> lines = planLines(db);
    bench::TriggersForMinimalWrites(db, true);
    bench::Autovacuum(db, false);
    DbConnection minimal;
    bench::OpenMinimalWrites(minimal, db.databaseName());
    // Warms the caches; both forms must book what was recorded.
    engineRun(db, 0, nullptr, true);
    engineRun(db, 0, &lines, true);
    baselineRun(minimal, 0, nullptr, true);
    baselineRun(minimal, 0, &lines);
    // The engine's queue too: each save leaves its thousand entries dead there.
    const char* vacuum =
        "VACUUM tblKartStanB, tblDokTransSzcz, tblDokTransSzczDostawy, tblDokTrans, tblDokTransStan, toolKsiegowanie";
    std::vector<double> engine, perLine, base, basePerLine;
    qint64 updates = 0, hot = 0;
    // Each pair (the engine's save and its minimal writes sent the same way) is measured back to back, the side that
    // goes first taking turns from run to run, so that a change of the machine's load between the pair's two halves
    // falls on either side alike.
    auto engineOnce = [&](int run) {
        db.execScript(QString::fromLatin1(vacuum));
        const auto before = stockUpdates(db);
        engine.push_back(engineRun(db, run, nullptr));
        const auto after = stockUpdates(db);
        updates += after.first - before.first;
        hot += after.second - before.second;
    };
    auto measured = [&](std::vector<double>& out, const std::function<double()>& f) {
        db.execScript(QString::fromLatin1(vacuum));
        out.push_back(f());
    };
    for (int run = 1; run <= kRuns; ++run) {
        const bool engineFirst = run % 2 == 1;
        if (engineFirst)
            engineOnce(run);
        measured(base, [&] { return baselineRun(minimal, run); });
        if (!engineFirst)
            engineOnce(run);
        if (engineFirst)
            measured(perLine, [&] { return engineRun(db, run, &lines); });
        measured(basePerLine, [&] { return baselineRun(minimal, run, &lines); });
        if (!engineFirst)
            measured(perLine, [&] { return engineRun(db, run, &lines); });
    }
    const double e = median(engine);
    const double l = median(perLine);
    const double b = median(base);
    const double bl = median(basePerLine);
    // Each run measures the engine and its minimal writes one right after the other, under the same load; the
    // median of those paired ratios is held to the goal, since the machine's load moves both sides between runs
    // (the ratio of the medians is printed beside it).
    std::vector<double> pairs, pairsPerLine;
    for (int i = 0; i < kRuns; ++i) {
        pairs.push_back(engine[i] / base[i]);
        pairsPerLine.push_back(perLine[i] / basePerLine[i]);
    }
    const double ratio = median(pairs);
    const double ratioPerLine = median(pairsPerLine);
    std::printf("FIFO issue of %d lines saved in one transaction, commit included (median of %d runs)\n", kLines,
                kRuns);
    std::printf("  through the stock engine, lines in one statement:    %8.1f ms\n", e);
    std::printf("  through the stock engine, one statement per line:    %8.1f ms\n", l);
    std::printf("  minimal writes, same result (lines in one statement): %7.1f ms\n", b);
    std::printf("  minimal writes, same result (one statement per line):   %7.1f ms\n", bl);
    std::printf("  ratio, one statement: %.2f (goal: within 1.3); one statement per line: %.2f (goal: within 2); each "
                "the median of the runs' ratios against the minimal writes sent the same way\n",
                ratio, ratioPerLine);
    std::printf("  ratio of the medians: one statement %.2f, one statement per line %.2f\n", e / b, l / bl);
    std::printf("  both sides ran with the tables' automatic vacuum and analysis off and a VACUUM before every save:\n"
                "  the plans a session makes anew after an automatic analysis, which a clerk's saves do meet, are left "
                "out\n");
    // Emptying a delivery, and filling it again when the issue is deleted, takes it out of (puts it back into) the
    // index of open deliveries: those updates cannot stay on their page; every other one can.
    const qint64 transitions =
        2 * kRuns * db.scalar(QStringLiteral("SELECT count(*) FROM bench_after WHERE BO + PR = 0")).toLongLong();
    std::printf("  delivery updates of the engine's saves and deletes (one statement): %lld, of which %lld empty or "
                "refill a delivery;\n  heap-only: %lld (%.0f %% of the others)\n",
                static_cast<long long>(updates), static_cast<long long>(transitions), static_cast<long long>(hot),
                updates > transitions ? 100.0 * double(hot) / double(updates - transitions) : 0.0);
    bench::TriggersForMinimalWrites(db, false);
    bench::Autovacuum(db, true);
    db.execScript(QStringLiteral("DROP TABLE bench_plan, bench_before, bench_alloc, bench_after, bench_rows"));
    return ratio <= 1.3 && ratioPerLine <= 2.0 ? 0 : 1;
}

int benchStockAtDate(DbConnection& db) {
    db.exec(QStringLiteral("SET max_parallel_workers_per_gather = 0"));
    std::printf("stock at a date over %d allocation rows\n",
                db.scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzczDostawy")).toInt());
    int rc = 0;
    for (const char* date : {"2025-06-30", "2025-12-31"}) {
        const QString d = QString::fromLatin1(date);
        // Both sides hand the client one row, so that only the work on the server is compared.
        auto routine = [&] {
            return db
                .scalar(QStringLiteral("SELECT count(*), sum(Ilosc), sum(Wartosc) FROM "
                                       "Fn_StanMagazynuNaDzien(NULL, ?::date)"),
                        {d})
                .toLongLong();
        };
        auto bare = [&] {
            db.exec(QStringLiteral("SELECT sum(a.Ilosc), sum(a.Ilosc * a.CenaZakupu) FROM tblDokTransSzczDostawy a "
                                   "WHERE a.Data <= ?::date"),
                    {d});
        };
        const auto items = routine(); // warms the caches
        bare();
        std::vector<double> r, b;
        for (int run = 0; run < kDateRuns; ++run) {
            r.push_back(timed([&] { routine(); }));
            b.push_back(timed(bare));
        }
        const double ratio = median(r) / median(b);
        std::printf("  on %s, %lld items in stock (median of %d runs)\n", date, static_cast<long long>(items),
                    kDateRuns);
        std::printf("    Fn_StanMagazynuNaDzien, every warehouse: %7.1f ms\n", median(r));
        std::printf("    bare SUM over the same rows:             %7.1f ms\n", median(b));
        std::printf("    ratio: %.2f (goal: within 2)\n", ratio);
        if (ratio > 2.0)
            rc = 1;
    }
    db.exec(QStringLiteral("RESET max_parallel_workers_per_gather"));
    return rc;
}

// Stock of one item at a date in every warehouse, through the routine's item argument, against the bare sum of the
// same item's rows read through the stock index (warehouse, card file, item code byte for byte, day). Items are
// taken in turn, the same ones on both sides, and more calls are made than a session's plan cache needs to turn a
// plan generic, so a plan that turns worse after the fifth call shows.
// EXPLAIN of the routine's query: Nested Loop -> Seq Scan on tslmagazyn, Index Scan using tbldoktransszczdostawy_stan
// (Index Cond: nr_mag = m.nr_mag AND wk = 1 AND indeksc = '...' AND data <= '...').
int benchItemAtDate(DbConnection& db) {
    const QStringList items = [&] {
        QStringList out;
        for (const DbRow& r : db.exec(QStringLiteral("SELECT Indeks::text AS i FROM tblKartOp ORDER BY random() "
                                                     "LIMIT 50")))
            out << r.str(QStringLiteral("i"));
        return out;
    }();
    const QString d = QStringLiteral("2025-09-30");
    auto routine = [&](const QString& ix) {
        db.exec(QStringLiteral("SELECT sum(Ilosc), sum(Wartosc) FROM Fn_StanMagazynuNaDzien(NULL, ?::date, 1, ?)"),
                {d, ix});
    };
    auto bare = [&](const QString& ix) {
        db.exec(QStringLiteral("SELECT sum(a.Ilosc), sum(a.Ilosc * a.CenaZakupu) FROM tblDokTransSzczDostawy a "
                               "WHERE a.Nr_Mag = ANY (ARRAY(SELECT Nr_Mag FROM tslMagazyn)) AND a.WK = 1 "
                               "AND a.IndeksC = ? AND a.Data <= ?::date"),
                {ix, d});
    };
    for (const QString& ix : items) { // warms the caches for both sides
        routine(ix);
        bare(ix);
    }
    std::vector<double> r, b;
    for (const QString& ix : items) {
        r.push_back(timed([&] { routine(ix); }));
        b.push_back(timed([&] { bare(ix); }));
    }
    const double ratio = median(r) / median(b);
    std::printf("stock of one item at %s, every warehouse (median of %lld items)\n", qPrintable(d),
                static_cast<long long>(items.size()));
    std::printf("    Fn_StanMagazynuNaDzien with the item: %7.3f ms\n", median(r));
    std::printf("    bare indexed SUM of the item's rows:  %7.3f ms\n", median(b));
    std::printf("    ratio: %.2f (goal: within 2)\n", ratio);
    return ratio <= 2.0 ? 0 : 1;
}

} // namespace

// Arguments: --lines N measures the one size of N lines of tblDokTransSzcz (rounded to 20,000), instead of 20,000,
// 100,000 and 200,000 lines one after the other; --all adds 1,000,000 lines (50,000 items: a build of about a
// quarter of an hour); --builders N the connections that build the data, each on its own items (2); --keep builds
// each size once into a database left in place (made from the kept database of the size before it when there is
// one) and reuses it on later runs (the data are the same whichever run built them); --fifo measures only the FIFO
// issue. Stock at a date is measured at the largest size only.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool fifoOnly = args.contains(QStringLiteral("--fifo"));
    auto option = [&](const char* name, int fallback) {
        const int i = args.indexOf(QLatin1String(name));
        return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
    };
    std::vector<int> sizes{20000, 100000, 200000};
    if (args.contains(QStringLiteral("--all")))
        sizes.push_back(1000000);
    if (option("--lines", 0) > 0)
        sizes = {std::max(1, option("--lines", 0) / kLinesPerItem / 1000) * 1000 * kLinesPerItem};
    g_builders = std::max(1, option("--builders", 2));
    // One size: the data grown to it, then measured. Returns the measurement's exit code.
    auto measureSize = [&](DbConnection& db, int size) {
        g_items = size / kLinesPerItem;
        QElapsedTimer t;
        t.start();
        grow(db);
        std::printf("\n== %d lines of documents: %d deliveries of %d items and %d issue lines (grown in %.1f s)\n",
                    db.scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz")).toInt(),
                    db.scalar(QStringLiteral("SELECT count(*) FROM tblKartStanB")).toInt(),
                    db.scalar(QStringLiteral("SELECT count(*) FROM tblKartOp")).toInt(),
                    db.scalar(QStringLiteral("SELECT count(*) FROM tblDokTransSzcz l JOIN tblDokTrans h ON "
                                             "h.UID = l.UID_MainTab WHERE h.KodDok = 213"))
                        .toInt(),
                    t.elapsed() / 1000.0);
        int rc = 0;
        if (!fifoOnly && size == sizes.back()) {
            rc |= benchStockAtDate(db);
            rc |= benchItemAtDate(db);
        }
        rc |= benchFifo(db);
        return rc;
    };
    if (args.contains(QStringLiteral("--keep"))) {
        int rc = 0;
        QString before;
        for (const int size : sizes) {
            const QString name = QStringLiteral("bench_stock_lines_%1").arg(size);
            const int r = bench::RunOnKeptDatabase(
                name, "a year of stock through the engine",
                [&](DbConnection& db) {
                    g_items = size / kLinesPerItem;
                    grow(db);
                },
                [](DbConnection& db) {
                    // A run cut short leaves its engine save or its minimal writes behind: deleting either through
                    // the engine gives the stock back.
                    db.exec(QStringLiteral(
                        "DELETE FROM tblDokTrans WHERE UID LIKE '{BENCH-WZ%' OR UID LIKE '{BENCH-BASE%'"));
                    bench::TriggersForMinimalWrites(db, false);
                    bench::Autovacuum(db, true);
                    db.execScript(QStringLiteral("VACUUM ANALYZE"));
                },
                [&](DbConnection& db) { return measureSize(db, size); }, before);
            if (r == 2)
                return 2;
            rc |= r;
            before = name;
        }
        return rc;
    }
    return bench::RunOnScratchDatabase(
        QStringLiteral("bench_stock"), "the catalogue", [](DbConnection&) {},
        [&](DbConnection& db) {
            int rc = 0;
            for (const int size : sizes)
                rc |= measureSize(db, size);
            return rc;
        });
}
