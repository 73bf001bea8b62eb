-- The test store of lablookup-hostcheck for the stand-in host store: the
-- content hostcheck/test_store.h describes, on a store `labstore create`
-- made (a SQLite file: sqlite3 FILE < test-store.sql; a server: psql -f,
-- then `labstore upgrade URI` for the patients' name order keys). Dates are
-- stored as yyyymmdd.
BEGIN;
INSERT INTO id_format (kind, width, justification) VALUES
  ('patient', 8, 0),
  ('sample', 10, 3);
INSERT INTO patient (unique_id, pid, last_name, first_name, middle_initial, birth_date,
                     birth_date_kind, list_code, list_text) VALUES
  (1, '00000001', 'WHITE', 'WALTER', 'W', 19500101, 1, 7, ''),
  (2, '00000002', 'BAKER', 'BETTY', '', NULL, 1, 7, ''),
  (3, '00000003', 'MILLER', 'MAX', '', 19600615, 1, 0, 'MERGED INTO 00000004'),
  (4, '00000004', 'MILLER', 'MARY', 'M', 19701231, 1, 7, ''),
  (5, '00000005', 'ZIMMER', 'ZOE', '', 19800229, 1, 7, '');
INSERT INTO sample (unique_id, sample_id, patient_unique, sample_date, state) VALUES
  (11, '2600000001', 1, 20260105, 0),
  (12, '2600000002', 4, 20260106, 1),
  (13, '2600000003', 4, 20260107, 0),
  (14, '2600000004', 1, 20260108, 0),
  (15, '2600000005', 4, 20260109, 0);
INSERT INTO sample_proc (sample_unique, position, procno, status) VALUES
  (11, 1, 101, 0),
  (11, 2, 102, 0),
  (12, 1, 103, 0),
  (13, 1, 104, 0),
  (15, 1, 101, 0),
  (15, 2, 103, 0),
  (15, 3, 104, 0);
INSERT INTO visit (unique_id, patient_unique, visit_id, visit_date) VALUES
  (21, 1, 'V0000021', 20260105),
  (41, 4, 'V0000041', 20250301),
  (42, 4, 'V0000042', 20250601),
  (43, 4, 'V0000043', 20250901),
  (44, 4, 'V0000044', 20251201),
  (45, 4, 'V0000045', 20260106);
INSERT INTO proc (procno, mnemonic, name, type, flags) VALUES
  (101, 'GLU', 'Glucose', 1, 0),
  (102, 'HBA1C', 'Haemoglobin A1c', 1, 4),
  (103, 'K', 'Potassium', 1, 0),
  (104, 'LIPID', 'Lipid panel', 6, 0),
  (105, 'CHOL', 'Cholesterol', 1, 0),
  (106, 'TRIG', 'Triglycerides', 1, 4);
INSERT INTO panel_member (panel, position, member) VALUES
  (104, 1, 105),
  (104, 2, 106);
INSERT INTO site (sites_unique, name, type_code, flags) VALUES
  (1, 'MAIN LABORATORY', 7, 0),
  (2, 'CLINIC', 1, 134217728),
  (3, 'OUTREACH', 2, 0);
INSERT INTO passwds (tech_code, name, flags, password_hash) VALUES
  ('AMS1', 'A. M. Smith', 536870912, NULL),
  ('BKL2', 'B. K. Lee', 0, NULL);
COMMIT;
