-- Counties and their map units: site features, layer textures and soil
-- series.

-- CountyName, AnnualPrecip (in), Evaporation (lake, in), ClimaticDivision,
-- PhysiographicRegion, ErosionRegion, LeachingIndexA..D (in), rfactor.
INSERT INTO CountyTbl VALUES
  ('Tidemoor', 45, 36, 'Tidewater', 'Eastern Shore and Lower Coastal Plain', 'Coastal Plain', 18, 13, 8, 4, 250),
  ('Quarrystone', 44, 34, 'Eastern Piedmont', 'Piedmont and Upper Coastal Plain', 'Southern Piedmont', 14, 10, 6, 3, 220),
  ('Brennock', 42, 33, 'Western Piedmont', 'Piedmont and Upper Coastal Plain', 'Northern Piedmont', 12, 8, 5, 2, 190),
  ('Ashvale', 40, 32, 'Northern', 'Piedmont and Upper Coastal Plain', 'Northern Piedmont', 11, 7, 4, 2, 175),
  ('Kestridge', 38, 30, 'Central Mountain', 'Ridge and Valley', 'Mountain and Valley', 10, 7, 4, 2, 150),
  ('Wrenhollow', 43, 31, 'Southwestern Mountain', 'Ridge and Valley', 'Mountain and Valley', 11, 8, 5, 3, 165);

-- CountyName, MuSym, SlopeClass, CoarseFragments, Erosion, RockOutCrop,
-- HydrologicGroup, Texture (surface), Deprecated, pctSlope, kfactor, tfactor.
INSERT INTO LocationTbl VALUES
  ('Tidemoor', '1A', 'A', 'None', 'None', 'None', 'A', 'Loamy sand', 0, 1, 0.15, 5),
  ('Tidemoor', '4B', 'B', 'None', 'None', 'None', 'B', 'Fine sandy loam', 0, 4, 0.24, 5),
  ('Tidemoor', '7A', 'A', 'None', 'None', 'None', 'C', 'Sandy loam', 0, 1, 0.28, 4),
  ('Tidemoor', '12A', 'A', 'None', 'None', 'None', 'D', 'Loam', 0, 0.5, 0.32, 5),
  ('Quarrystone', '21B', 'B', 'None', 'None', 'None', 'B', 'Sandy loam', 0, 4, 0.24, 4),
  -- Symbol of an earlier survey, no longer mapped.
  ('Quarrystone', '23B', 'B', 'None', 'None', 'None', 'B', 'Sandy loam', -1, 4, 0.24, 4),
  ('Quarrystone', '22C2', 'C', 'None', 'Moderately Eroded', 'None', 'C', 'Clay loam', 0, 10, 0.32, 3),
  ('Quarrystone', '24D3', 'D', 'None', 'Highly Eroded', 'None', 'C', 'Clay loam', 0, 20, 0.32, 3),
  ('Quarrystone', '27A', 'A', 'None', 'None', 'None', 'D', 'Silt loam', 0, 1, 0.37, 5),
  ('Brennock', '31B', 'B', 'None', 'None', 'None', 'B', 'Silt loam', 0, 4, 0.37, 4),
  ('Brennock', '32C', 'C', 'None', 'None', 'None', 'B', 'Silt loam', 0, 11, 0.32, 4),
  ('Brennock', '35D', 'D', 'Very Channery', 'None', 'None', 'C', 'Very channery loam', 0, 20, 0.20, 3),
  -- Symbol of an earlier survey, no longer mapped.
  ('Brennock', '38B', 'B', 'None', 'None', 'None', 'B', 'Loam', -1, 4, 0.28, 4),
  ('Ashvale', '41A', 'A', 'None', 'None', 'None', 'C', 'Silt loam', 0, 1, 0.43, 4),
  ('Ashvale', '43B', 'B', 'None', 'None', 'None', 'B', 'Loam', 0, 4, 0.32, 4),
  ('Ashvale', '45C2', 'C', 'None', 'Moderately Eroded', 'None', 'B', 'Loam', 0, 10, 0.32, 3),
  ('Ashvale', '46D', 'D', 'Gravelly', 'None', 'None', 'B', 'Gravelly loam', 0, 18, 0.24, 3),
  ('Kestridge', '51B', 'B', 'None', 'None', 'Karst', 'B', 'Silt loam', 0, 4, 0.37, 4),
  ('Kestridge', '53C', 'C', 'None', 'None', 'Karst', 'C', 'Silty clay loam', 0, 11, 0.32, 3),
  -- Soil and rock outcrop complex: the survey gives no K or T factor.
  ('Kestridge', '55E', 'E', 'None', 'None', 'Rock Outcrop', 'D', 'Silty clay loam', 0, 35, NULL, NULL),
  ('Kestridge', '58D', 'D', 'Very Channery', 'None', 'None', 'C', 'Very channery silt loam', 0, 20, 0.17, 3),
  ('Wrenhollow', '61B', 'B', 'None', 'None', 'None', 'B', 'Silt loam', 0, 4, 0.37, 5),
  ('Wrenhollow', '63C', 'C', 'None', 'None', 'None', 'B', 'Silt loam', 0, 11, 0.37, 4),
  ('Wrenhollow', '64D', 'D', 'Channery', 'None', 'None', 'C', 'Channery silt loam', 0, 20, 0.20, 3),
  ('Wrenhollow', '67A', 'A', 'None', 'None', 'None', 'D', 'Silt loam', 0, 1, 0.37, 5);

-- Layer textures, surface first.
INSERT INTO LocationTextureTbl VALUES
  ('Tidemoor', '1A', 'Loamy sand'), ('Tidemoor', '1A', 'Sandy loam'), ('Tidemoor', '1A', 'Sand'),
  ('Tidemoor', '4B', 'Fine sandy loam'), ('Tidemoor', '4B', 'Sandy clay loam'), ('Tidemoor', '4B', 'Sandy loam'),
  ('Tidemoor', '7A', 'Sandy loam'), ('Tidemoor', '7A', 'Sandy clay loam'), ('Tidemoor', '7A', 'Loamy sand'),
  ('Tidemoor', '12A', 'Loam'), ('Tidemoor', '12A', 'Clay loam'), ('Tidemoor', '12A', 'Sandy loam'),
  ('Quarrystone', '21B', 'Sandy loam'), ('Quarrystone', '21B', 'Clay'), ('Quarrystone', '21B', 'Sandy clay loam'),
  ('Quarrystone', '22C2', 'Clay loam'), ('Quarrystone', '22C2', 'Clay'), ('Quarrystone', '22C2', 'Loam'),
  ('Quarrystone', '23B', 'Sandy loam'), ('Quarrystone', '23B', 'Sandy clay loam'),
  ('Quarrystone', '24D3', 'Clay loam'), ('Quarrystone', '24D3', 'Clay'),
  ('Quarrystone', '27A', 'Silt loam'), ('Quarrystone', '27A', 'Silty clay loam'), ('Quarrystone', '27A', 'Loam'),
  ('Brennock', '31B', 'Silt loam'), ('Brennock', '31B', 'Silty clay loam'), ('Brennock', '31B', 'Channery silt loam'),
  ('Brennock', '32C', 'Silt loam'), ('Brennock', '32C', 'Silty clay loam'), ('Brennock', '32C', 'Channery silt loam'),
  ('Brennock', '35D', 'Very channery loam'), ('Brennock', '35D', 'Very channery silt loam'),
  ('Brennock', '38B', 'Loam'), ('Brennock', '38B', 'Clay loam'), ('Brennock', '38B', 'Loam'),
  ('Ashvale', '41A', 'Silt loam'), ('Ashvale', '41A', 'Silty clay loam'), ('Ashvale', '41A', 'Silty clay'),
  ('Ashvale', '43B', 'Loam'), ('Ashvale', '43B', 'Clay loam'), ('Ashvale', '43B', 'Sandy loam'),
  ('Ashvale', '45C2', 'Loam'), ('Ashvale', '45C2', 'Clay loam'),
  ('Ashvale', '46D', 'Gravelly loam'), ('Ashvale', '46D', 'Gravelly clay loam'), ('Ashvale', '46D', 'Very gravelly loam'),
  ('Kestridge', '51B', 'Silt loam'), ('Kestridge', '51B', 'Silty clay loam'), ('Kestridge', '51B', 'Silty clay'), ('Kestridge', '51B', 'Clay'),
  ('Kestridge', '53C', 'Silty clay loam'), ('Kestridge', '53C', 'Silty clay'), ('Kestridge', '53C', 'Clay'),
  ('Kestridge', '55E', 'Silty clay loam'), ('Kestridge', '55E', 'Clay'),
  ('Kestridge', '58D', 'Very channery silt loam'), ('Kestridge', '58D', 'Very channery loam'),
  ('Wrenhollow', '61B', 'Silt loam'), ('Wrenhollow', '61B', 'Silty clay loam'), ('Wrenhollow', '61B', 'Loam'),
  ('Wrenhollow', '63C', 'Silt loam'), ('Wrenhollow', '63C', 'Silty clay loam'), ('Wrenhollow', '63C', 'Loam'),
  ('Wrenhollow', '64D', 'Channery silt loam'), ('Wrenhollow', '64D', 'Very channery silt loam'),
  ('Wrenhollow', '67A', 'Silt loam'), ('Wrenhollow', '67A', 'Silty clay loam'), ('Wrenhollow', '67A', 'Sandy loam');

-- Soil series of each map unit with their share of it (fraction).
INSERT INTO LocationSoilSeriesTbl VALUES
  ('Tidemoor', '1A', 'Sandhove', 0.85), ('Tidemoor', '1A', 'Wickmarsh', 0.15),
  ('Tidemoor', '4B', 'Tullamer', 0.9), ('Tidemoor', '4B', 'Brackwell', 0.1),
  ('Tidemoor', '7A', 'Brackwell', 0.8), ('Tidemoor', '7A', 'Wickmarsh', 0.2),
  ('Tidemoor', '12A', 'Wickmarsh', 1.0),
  ('Quarrystone', '21B', 'Pellister', 0.85), ('Quarrystone', '21B', 'Darnvale', 0.15),
  ('Quarrystone', '22C2', 'Darnvale', 0.8), ('Quarrystone', '22C2', 'Pellister', 0.2),
  ('Quarrystone', '23B', 'Pellister', 1.0),
  ('Quarrystone', '24D3', 'Darnvale', 1.0),
  ('Quarrystone', '27A', 'Fernhock', 1.0),
  ('Brennock', '31B', 'Kelvane', 1.0),
  ('Brennock', '32C', 'Kelvane', 0.6), ('Brennock', '32C', 'Quenlow', 0.4),
  ('Brennock', '35D', 'Quenlow', 0.9), ('Brennock', '35D', 'Kelvane', 0.1),
  ('Brennock', '38B', 'Ostrawn', 1.0),
  ('Ashvale', '41A', 'Mossbury', 0.8), ('Ashvale', '41A', 'Trelawn', 0.2),
  ('Ashvale', '43B', 'Trelawn', 1.0),
  ('Ashvale', '45C2', 'Trelawn', 0.9), ('Ashvale', '45C2', 'Hobbsmire', 0.1),
  ('Ashvale', '46D', 'Hobbsmire', 1.0),
  ('Kestridge', '51B', 'Lachmoor', 1.0),
  ('Kestridge', '53C', 'Lachmoor', 0.55), ('Kestridge', '53C', 'Caddow', 0.45),
  ('Kestridge', '55E', 'Caddow', 0.65), ('Kestridge', '55E', 'Rock outcrop', 0.35),
  ('Kestridge', '58D', 'Stoneback', 1.0),
  ('Wrenhollow', '61B', 'Marrowfield', 1.0),
  ('Wrenhollow', '63C', 'Marrowfield', 0.85), ('Wrenhollow', '63C', 'Stoneback', 0.15),
  ('Wrenhollow', '64D', 'Stoneback', 0.9), ('Wrenhollow', '64D', 'Marrowfield', 0.1),
  ('Wrenhollow', '67A', 'Fernhock', 0.8), ('Wrenhollow', '67A', 'Marrowfield', 0.2);
