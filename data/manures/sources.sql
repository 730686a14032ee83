-- Animals, manure types, manure sources with their default tests, storage
-- and feedlot types.

INSERT INTO AnimalTbl VALUES
  ('Dairy Cow', 1400, 'Dairy'),
  ('Dairy Heifer', 800, 'Dairy'),
  ('Beef Cattle', 1000, 'Beef'),
  ('Beef Cow', 1100, 'Beef'),
  ('Sow and Litter', 400, 'Swine'),
  ('Finishing Hog', 150, 'Swine'),
  ('Broiler', 4.5, 'Poultry'),
  ('Pullet', 2.5, 'Poultry'),
  ('Layer', 4, 'Poultry'),
  ('Turkey', 20, 'Poultry'),
  ('Horse', 1000, 'Other'),
  ('Sheep', 150, 'Other');

INSERT INTO ManureTypeTbl VALUES
  ('Dry', 'tons'),
  ('Liquid Slurry', 'kgals'),
  ('Liquid Lagoon', 'kgals');

INSERT INTO ManureTestTbl VALUES
  ('Dairy solid', 10.5, 4.0, 5.0, 10.0, 'lbs/ton'),
  ('Dairy liquid slurry', 27, 12, 12, 23, 'lbs/kgal'),
  ('Dairy lagoon', 7.0, 4.0, 3.5, 8.0, 'lbs/kgal'),
  ('Beef solid', 12.5, 4.0, 8.0, 11.5, 'lbs/ton'),
  ('Beef liquid slurry', 25, 10, 11, 20, 'lbs/kgal'),
  ('Swine liquid slurry', 40, 25, 25, 25, 'lbs/kgal'),
  ('Swine lagoon', 5.5, 4.5, 3.0, 6.5, 'lbs/kgal'),
  ('Broiler litter', 62, 13, 60, 45, 'lbs/ton'),
  ('Pullet litter', 45, 12, 50, 32, 'lbs/ton'),
  ('Layer manure', 35, 12, 50, 30, 'lbs/ton'),
  ('Turkey litter', 55, 12, 55, 38, 'lbs/ton'),
  ('Horse manure', 9.0, 2.0, 4.0, 8.0, 'lbs/ton'),
  ('Sheep manure', 18, 5.0, 9.0, 18, 'lbs/ton');

-- ProdFactor: Dry (non-poultry) lb manure per day per 1000 lb live weight;
-- liquid (non-poultry) gal per year per lb live weight; poultry tons per
-- 1000 birds per flock. Cycles: flocks per year (1 for other animals).
INSERT INTO ManureSourceTbl VALUES
  ('Dairy Cow', 'Dry', 90, 1, 100, 'Dairy solid', 'lbs/day/1000 lbs'),
  ('Dairy Cow', 'Liquid Slurry', 4.0, 1, 100, 'Dairy liquid slurry', 'gal/yr/lb'),
  ('Dairy Cow', 'Liquid Lagoon', 8.0, 1, 100, 'Dairy lagoon', 'gal/yr/lb'),
  ('Dairy Heifer', 'Dry', 85, 1, 50, 'Dairy solid', 'lbs/day/1000 lbs'),
  ('Dairy Heifer', 'Liquid Slurry', 3.7, 1, 50, 'Dairy liquid slurry', 'gal/yr/lb'),
  ('Beef Cattle', 'Dry', 60, 1, 100, 'Beef solid', 'lbs/day/1000 lbs'),
  ('Beef Cattle', 'Liquid Slurry', 2.6, 1, 100, 'Beef liquid slurry', 'gal/yr/lb'),
  ('Beef Cow', 'Dry', 60, 1, 50, 'Beef solid', 'lbs/day/1000 lbs'),
  ('Sow and Litter', 'Liquid Slurry', 2.6, 1, 200, 'Swine liquid slurry', 'gal/yr/lb'),
  ('Sow and Litter', 'Liquid Lagoon', 5.2, 1, 200, 'Swine lagoon', 'gal/yr/lb'),
  ('Finishing Hog', 'Liquid Slurry', 2.8, 1, 1000, 'Swine liquid slurry', 'gal/yr/lb'),
  ('Finishing Hog', 'Liquid Lagoon', 5.6, 1, 1000, 'Swine lagoon', 'gal/yr/lb'),
  ('Broiler', 'Dry', 1.25, 6, 25000, 'Broiler litter', 'tons/1000 birds/flock'),
  ('Pullet', 'Dry', 1.0, 2, 20000, 'Pullet litter', 'tons/1000 birds/flock'),
  ('Layer', 'Dry', 20, 1, 50000, 'Layer manure', 'tons/1000 birds/flock'),
  ('Turkey', 'Dry', 8.0, 3, 10000, 'Turkey litter', 'tons/1000 birds/flock'),
  ('Horse', 'Dry', 50, 1, 5, 'Horse manure', 'lbs/day/1000 lbs'),
  ('Sheep', 'Dry', 40, 1, 50, 'Sheep manure', 'lbs/day/1000 lbs');

-- Lagoons and pits have an open surface: share of lake evaporation lost.
INSERT INTO StorageTypeTbl VALUES
  ('Pit', 0.3),
  ('Lagoon', 0.9),
  ('In-House', 0),
  ('Under-House', 0),
  ('Scrape & Haul', 0),
  ('None', 0);

INSERT INTO ManureStorageTbl VALUES
  ('Dry', 'Pit'),
  ('Dry', 'In-House'),
  ('Dry', 'Under-House'),
  ('Dry', 'Scrape & Haul'),
  ('Dry', 'None'),
  ('Liquid Slurry', 'Pit'),
  ('Liquid Slurry', 'Under-House'),
  ('Liquid Slurry', 'Scrape & Haul'),
  ('Liquid Lagoon', 'Lagoon');

-- Share of the precipitation on the lot that runs off into storage.
INSERT INTO FeedLotTypeTbl VALUES
  ('Unpaved', 0.25),
  ('Paved', 0.60);
