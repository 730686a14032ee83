-- Application methods and the nitrogen coefficients of manure and biosolid
-- applications.

-- Manure methods (editor order), the biosolid incorporation timings, then
-- the commercial fertilizer methods.
INSERT INTO AppMethodTbl VALUES
  ('Broadcast w/ incorporation immediate', 'Incorp immed'),
  ('Incorporated after 2 days', 'Incorp 2 days'),
  ('Incorporated after 4 days', 'Incorp 4 days'),
  ('Incorporated after 7 days or no incorporation', 'Surface >7d'),
  ('Injection', 'Injected'),
  ('Irrigation w/o incorporation', 'Irrigated'),
  ('Incorporated within 24 hours', 'Incorp <24 hr'),
  ('Incorporated within 1-7 days', 'Incorp 1-7 d'),
  ('Broadcast', 'br'),
  ('Banded', 'ba'),
  ('Topdress', 'td'),
  ('Sidedress', 'sd');

-- Ammonium-N available in the year of application; liquid left on the
-- surface loses more than solid manure.
INSERT INTO AmmoniumCoefTbl VALUES
  ('Broadcast w/ incorporation immediate', 'Dry', 0.80),
  ('Incorporated after 2 days', 'Dry', 0.55),
  ('Incorporated after 4 days', 'Dry', 0.45),
  ('Incorporated after 7 days or no incorporation', 'Dry', 0.35),
  ('Injection', 'Dry', 0.90),
  ('Irrigation w/o incorporation', 'Dry', 0.30),
  ('Incorporated within 24 hours', 'Dry', 0.75),
  ('Incorporated within 1-7 days', 'Dry', 0.50),
  ('Broadcast w/ incorporation immediate', 'Liquid Slurry', 0.75),
  ('Incorporated after 2 days', 'Liquid Slurry', 0.50),
  ('Incorporated after 4 days', 'Liquid Slurry', 0.40),
  ('Incorporated after 7 days or no incorporation', 'Liquid Slurry', 0.25),
  ('Injection', 'Liquid Slurry', 0.95),
  ('Irrigation w/o incorporation', 'Liquid Slurry', 0.25),
  ('Incorporated within 24 hours', 'Liquid Slurry', 0.70),
  ('Incorporated within 1-7 days', 'Liquid Slurry', 0.45),
  ('Broadcast w/ incorporation immediate', 'Liquid Lagoon', 0.75),
  ('Incorporated after 2 days', 'Liquid Lagoon', 0.50),
  ('Incorporated after 4 days', 'Liquid Lagoon', 0.40),
  ('Incorporated after 7 days or no incorporation', 'Liquid Lagoon', 0.25),
  ('Injection', 'Liquid Lagoon', 0.95),
  ('Irrigation w/o incorporation', 'Liquid Lagoon', 0.30),
  ('Incorporated within 24 hours', 'Liquid Lagoon', 0.70),
  ('Incorporated within 1-7 days', 'Liquid Lagoon', 0.45);

-- Organic N mineralised in the first year; winter applications (-1) less.
INSERT INTO OrganicNCoefTbl VALUES
  ('Dairy', 0, 0.35), ('Dairy', -1, 0.30),
  ('Beef', 0, 0.33), ('Beef', -1, 0.30),
  ('Swine', 0, 0.40), ('Swine', -1, 0.35),
  ('Poultry', 0, 0.55), ('Poultry', -1, 0.50),
  ('Other', 0, 0.32), ('Other', -1, 0.28);

INSERT INTO ManureResidualTbl VALUES
  (1, 0.12),
  (2, 0.05),
  (3, 0.02);

INSERT INTO HistResidualTbl VALUES
  ('rare (0-1x)', 1, 0.04), ('rare (0-1x)', 2, 0.02), ('rare (0-1x)', 3, 0.01),
  ('frequent (2-3x)', 1, 0.10), ('frequent (2-3x)', 2, 0.05), ('frequent (2-3x)', 3, 0.02),
  ('continuous (4-5x)', 1, 0.18), ('continuous (4-5x)', 2, 0.10), ('continuous (4-5x)', 3, 0.05);

INSERT INTO BiosolidTypeTbl VALUES
  ('Aerobic Digestion'),
  ('Anaerobic Digestion'),
  ('Lime Stabilized'),
  ('Composted');

-- Ammonium-N available at pH 10 or less and above 10 (lime-stabilized
-- material loses more to the air). The last four are earlier method names,
-- with the values of the timings they became.
INSERT INTO BiosolidAmmoniumCoefTbl VALUES
  ('Injection', 0.95, 0.90),
  ('Incorporated within 24 hours', 0.80, 0.60),
  ('Incorporated within 1-7 days', 0.60, 0.40),
  ('Incorporated after 7 days or no incorporation', 0.35, 0.20),
  ('Broadcast w/ incorporation immediate', 0.80, 0.60),
  ('Incorporated after 2 days', 0.60, 0.40),
  ('Incorporated after 4 days', 0.60, 0.40),
  ('Irrigation w/o incorporation', 0.35, 0.20);

-- Organic N mineralised in the year of application (0) and the three
-- years after.
INSERT INTO BiosolidMineralizationTbl VALUES
  ('Aerobic Digestion', 0, 0.30), ('Aerobic Digestion', 1, 0.10), ('Aerobic Digestion', 2, 0.05), ('Aerobic Digestion', 3, 0.03),
  ('Anaerobic Digestion', 0, 0.20), ('Anaerobic Digestion', 1, 0.10), ('Anaerobic Digestion', 2, 0.05), ('Anaerobic Digestion', 3, 0.03),
  ('Lime Stabilized', 0, 0.30), ('Lime Stabilized', 1, 0.10), ('Lime Stabilized', 2, 0.05), ('Lime Stabilized', 3, 0.03),
  ('Composted', 0, 0.10), ('Composted', 1, 0.10), ('Composted', 2, 0.05), ('Composted', 3, 0.03);
