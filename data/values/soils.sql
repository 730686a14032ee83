-- Soil series and their soil management groups.

-- SoilSeriesName, PIndexFactor (texture/drainage factor; negative: none),
-- KfactorAvg, EnvSensitivity, RiskCategory, HydroGroup.
INSERT INTO SoilSeriesTbl VALUES
  ('Sandhove', 1.0, 0.15, 'H', 'Leaching', 'A'),
  ('Tullamer', 0.5, 0.24, 'L', NULL, 'B'),
  ('Brackwell', 0.8, 0.28, 'H', 'Drainage', 'C'),
  ('Wickmarsh', 0.9, 0.32, 'H', 'Drainage', 'D'),
  ('Pellister', 0.3, 0.24, 'L', NULL, 'B'),
  ('Darnvale', 0.1, 0.32, NULL, NULL, 'C'),
  ('Fernhock', 0.7, 0.37, 'H', 'Drainage', 'D'),
  ('Kelvane', 0.2, 0.37, 'L', NULL, 'B'),
  ('Quenlow', 0.3, 0.20, 'L', NULL, 'C'),
  ('Ostrawn', 0.2, 0.28, 'L', NULL, 'B'),
  ('Mossbury', 0.6, 0.43, 'H', 'Drainage', 'C'),
  ('Trelawn', 0.2, 0.32, 'L', NULL, 'B'),
  ('Hobbsmire', 0.4, 0.24, 'L', NULL, 'B'),
  ('Lachmoor', 0.3, 0.37, 'L', NULL, 'B'),
  ('Caddow', 0.6, 0.32, 'H', 'Shallow', 'C'),
  ('Rock outcrop', -1, 0, NULL, NULL, 'X'),
  ('Stoneback', 0.4, 0.17, 'L', NULL, 'C'),
  ('Marrowfield', 0.2, 0.37, 'L', NULL, 'B');

-- Groups: A deep well-drained loamy; AA moderately well drained coastal
-- plain; B well-drained loamy, moderately deep; C somewhat poorly drained;
-- D well-drained clayey; E deep limestone valley; GG channery and gravelly
-- upland; H poorly drained; KK excessively drained sands; L shallow over
-- limestone; P very poorly drained; Nonproducing rock outcrop.
-- Drained = -1 rows give the group of an artificially drained soil.
INSERT INTO SoilSeriesSoilMgtGroupTbl VALUES
  ('Sandhove', 0, 'KK'),
  ('Tullamer', 0, 'AA'),
  ('Brackwell', 0, 'C'), ('Brackwell', -1, 'B'),
  ('Wickmarsh', 0, 'P'), ('Wickmarsh', -1, 'H'),
  ('Pellister', 0, 'A'),
  ('Darnvale', 0, 'D'),
  ('Fernhock', 0, 'H'), ('Fernhock', -1, 'C'),
  ('Kelvane', 0, 'A'),
  ('Quenlow', 0, 'GG'),
  ('Ostrawn', 0, 'B'),
  ('Mossbury', 0, 'C'), ('Mossbury', -1, 'B'),
  ('Trelawn', 0, 'B'),
  ('Hobbsmire', 0, 'B'),
  ('Lachmoor', 0, 'E'),
  ('Caddow', 0, 'L'),
  ('Rock outcrop', 0, 'Nonproducing'),
  ('Stoneback', 0, 'GG'),
  ('Marrowfield', 0, 'A');
