-- Crops, their seasons, maintenance and double crops, crop categories and
-- legume credits.

-- CropName, CropGroup, Units, ShortName, LegumePct, acreageCategory,
-- LegumePolicy, Premoval, PremovalCode, Veggie, SmallGrain, CoverCrop,
-- TargetPH, TillagePref.
-- Removal codes: Y = Premoval x yield; S = the same when planted in Spring;
-- C = Premoval lb/acre; G = by productivity class; X = none.
INSERT INTO CropTbl VALUES
  ('Corn (grain)', 'Corn Grain', 'bu', 'Corn', 0, 'Crop', 'None', 0.37, 'Y', 0, 0, 0, 6.2, 'Corn'),
  ('Corn (silage)', 'Corn Silage', 'tons', 'Corn silage', 0, 'Crop', 'None', 3.5, 'Y', 0, 0, 0, 6.2, 'Corn'),
  ('Irrigated Corn (grain)', 'Corn Grain', 'bu', 'Irr. corn grain', 0, 'Crop', 'None', 0.37, 'Y', 0, 0, 0, 6.2, 'Corn'),
  ('Irrigated Corn (silage)', 'Corn Silage', 'tons', 'Irr. corn silage', 0, 'Crop', 'None', 3.5, 'Y', 0, 0, 0, 6.2, 'Corn'),
  ('Soybeans (FS)', 'Soybeans', 'bu', 'Soybeans FS', 100, 'Crop', 'Soybeans', 0.8, 'Y', 0, 0, 0, 6.2, 'Other Row Crops'),
  ('Soybeans (DC)', 'Soybeans', 'bu', 'Soybeans DC', 100, 'Crop', 'Soybeans', 0.8, 'Y', 0, 0, 0, 6.2, 'Other Row Crops'),
  ('Wheat (grain)', 'Small Grains', 'bu', 'Wheat', 0, 'Crop', 'None', 0.6, 'Y', 0, -1, 0, 6.2, 'Small Grain'),
  ('Barley (grain)', 'Small Grains', 'bu', 'Barley', 0, 'Crop', 'None', 0.4, 'Y', 0, -1, 0, 6.2, 'Small Grain'),
  ('Wheat/Soybeans (DC)', 'Small Grains', 'bu', 'Wheat/Soy DC', 0, 'Crop', 'None', 0.6, 'Y', 0, -1, 0, 6.2, 'Small Grain'),
  ('Barley/Soybeans (DC)', 'Small Grains', 'bu', 'Barley/Soy DC', 0, 'Crop', 'None', 0.4, 'Y', 0, -1, 0, 6.2, 'Small Grain'),
  ('Small grain (silage)', 'Small Grain Silage', 'tons', 'SG silage', 0, 'Crop', 'None', 4.0, 'Y', 0, -1, 0, 6.2, 'Small Grain'),
  ('Rye (silage)', 'Rye Silage', 'tons', 'Rye silage', 0, 'Crop', 'None', 4.0, 'Y', 0, -1, 0, 6.2, 'Small Grain'),
  ('Alfalfa (hay), estab.', 'Alfalfa', 'tons', 'Alfalfa est.', 100, 'Hay', 'Legume Hay', 12, 'S', 0, 0, 0, 6.8, 'Alfalfa'),
  ('Alfalfa (hay), maint.', 'Alfalfa', 'tons', 'Alfalfa maint.', 100, 'Hay', 'Legume Hay', 12, 'Y', 0, 0, 0, 6.8, 'Alfalfa'),
  ('Orchard grass (hay), estab.', 'Cool Season Grass Hay', 'tons', 'OG hay est.', 0, 'Hay', 'Percent As Credit', 12, 'S', 0, 0, 0, 6.2, 'Grass Hay'),
  ('Orchard grass (hay), maint.', 'Cool Season Grass Hay', 'tons', 'OG hay maint.', 0, 'Hay', 'Percent As Credit', 12, 'Y', 0, 0, 0, 6.2, 'Grass Hay'),
  ('Bermudagrass (hay), estab.', 'Bermudagrass Hay', 'tons', 'BG hay est.', 0, 'Hay', 'Percent As Credit', 12, 'S', 0, 0, 0, 6.0, 'Grass Hay'),
  ('Bermudagrass (hay), maint.', 'Bermudagrass Hay', 'tons', 'BG hay maint.', 0, 'Hay', 'Percent As Credit', 12, 'Y', 0, 0, 0, 6.0, 'Grass Hay'),
  ('Orchard grass/fescue pastures >25% legume, estab.', 'Cool Season Pasture', 'acres/AU', 'OG/fescue past. est.', 30, 'Pasture', 'Percent As Credit', 1.0, 'G', 0, 0, 0, 6.0, 'Grass Hay'),
  ('Orchard grass/fescue pastures >25% legume, maint.', 'Cool Season Pasture', 'acres/AU', 'OG/fescue past. maint.', 30, 'Pasture', 'Percent As Credit', 1.0, 'G', 0, 0, 0, 6.0, 'Grass Hay'),
  ('Bermudagrass pasture, estab.', 'Bermudagrass Pasture', 'acres/AU', 'BG pasture est.', 0, 'Pasture', 'Percent As Credit', 1.0, 'G', 0, 0, 0, 6.0, 'Grass Hay'),
  ('Bermudagrass pasture, maint.', 'Bermudagrass Pasture', 'acres/AU', 'BG pasture maint.', 0, 'Pasture', 'Percent As Credit', 1.0, 'G', 0, 0, 0, 6.0, 'Grass Hay'),
  ('Cotton', 'Cotton', 'lb lint', 'Cotton', 0, 'Crop', 'None', 0.025, 'Y', 0, 0, 0, 6.2, 'Other Row Crops'),
  ('Canola', 'Canola', 'bu', 'Canola', 0, 'Crop', 'None', 0.75, 'Y', 0, 0, 0, 6.5, 'Small Grain'),
  ('Peanuts', 'Peanuts', 'lb', 'Peanuts', 100, 'Crop', 'None', 0.008, 'Y', 0, 0, 0, 6.0, 'Other Row Crops'),
  ('Tobacco (flue-cured)', 'Tobacco', 'lb', 'Tobacco', 0, 'Crop', 'None', 0.006, 'Y', 0, 0, 0, 6.0, 'Other Row Crops'),
  ('Sweet corn', 'Vegetables', 'tons', 'Sweet corn', 0, 'Crop', 'None', 45, 'C', -1, 0, 0, 6.5, 'Other Row Crops'),
  ('Fallow', 'Fallow', NULL, 'Fallow', 0, 'Other', 'None', 0, 'X', 0, 0, 0, 6.2, 'Fallow'),
  ('Rye (cover crop)', 'Cover Crop', NULL, 'Rye cover', 0, 'Crop', 'None', 0, 'X', 0, -1, -1, 6.0, 'Small Grain'),
  ('Cereal Grain Trap Crop', 'Cover Crop', NULL, 'Trap crop', 0, 'Crop', 'None', 0, 'X', 0, -1, -1, 6.0, 'Small Grain'),
  -- The previous crop of a field that had none.
  ('None', 'Fallow', NULL, 'None', 0, 'Other', 'None', 0, 'X', 0, 0, 0, 6.2, 'Fallow');

-- Seasons held when planted in Spring, Summer, Fall, Winter. Perennials and
-- fallow hold the field to the next Spring (4, 3, 2, 0).
INSERT INTO CropSeasonTbl VALUES
  ('Corn (grain)', 'Spring', 2), ('Corn (grain)', 'Summer', 0), ('Corn (grain)', 'Fall', 0), ('Corn (grain)', 'Winter', 0),
  ('Corn (silage)', 'Spring', 2), ('Corn (silage)', 'Summer', 0), ('Corn (silage)', 'Fall', 0), ('Corn (silage)', 'Winter', 0),
  ('Irrigated Corn (grain)', 'Spring', 2), ('Irrigated Corn (grain)', 'Summer', 0), ('Irrigated Corn (grain)', 'Fall', 0), ('Irrigated Corn (grain)', 'Winter', 0),
  ('Irrigated Corn (silage)', 'Spring', 2), ('Irrigated Corn (silage)', 'Summer', 0), ('Irrigated Corn (silage)', 'Fall', 0), ('Irrigated Corn (silage)', 'Winter', 0),
  ('Soybeans (FS)', 'Spring', 2), ('Soybeans (FS)', 'Summer', 0), ('Soybeans (FS)', 'Fall', 0), ('Soybeans (FS)', 'Winter', 0),
  ('Soybeans (DC)', 'Spring', 0), ('Soybeans (DC)', 'Summer', 1), ('Soybeans (DC)', 'Fall', 0), ('Soybeans (DC)', 'Winter', 0),
  ('Wheat (grain)', 'Spring', 0), ('Wheat (grain)', 'Summer', 0), ('Wheat (grain)', 'Fall', 3), ('Wheat (grain)', 'Winter', 2),
  ('Barley (grain)', 'Spring', 0), ('Barley (grain)', 'Summer', 0), ('Barley (grain)', 'Fall', 3), ('Barley (grain)', 'Winter', 0),
  ('Wheat/Soybeans (DC)', 'Spring', 0), ('Wheat/Soybeans (DC)', 'Summer', 0), ('Wheat/Soybeans (DC)', 'Fall', 4), ('Wheat/Soybeans (DC)', 'Winter', 0),
  ('Barley/Soybeans (DC)', 'Spring', 0), ('Barley/Soybeans (DC)', 'Summer', 0), ('Barley/Soybeans (DC)', 'Fall', 4), ('Barley/Soybeans (DC)', 'Winter', 0),
  ('Small grain (silage)', 'Spring', 0), ('Small grain (silage)', 'Summer', 0), ('Small grain (silage)', 'Fall', 2), ('Small grain (silage)', 'Winter', 0),
  ('Rye (silage)', 'Spring', 0), ('Rye (silage)', 'Summer', 0), ('Rye (silage)', 'Fall', 2), ('Rye (silage)', 'Winter', 0),
  ('Alfalfa (hay), estab.', 'Spring', 4), ('Alfalfa (hay), estab.', 'Summer', 3), ('Alfalfa (hay), estab.', 'Fall', 2), ('Alfalfa (hay), estab.', 'Winter', 0),
  ('Alfalfa (hay), maint.', 'Spring', 4), ('Alfalfa (hay), maint.', 'Summer', 3), ('Alfalfa (hay), maint.', 'Fall', 2), ('Alfalfa (hay), maint.', 'Winter', 0),
  ('Orchard grass (hay), estab.', 'Spring', 4), ('Orchard grass (hay), estab.', 'Summer', 3), ('Orchard grass (hay), estab.', 'Fall', 2), ('Orchard grass (hay), estab.', 'Winter', 0),
  ('Orchard grass (hay), maint.', 'Spring', 4), ('Orchard grass (hay), maint.', 'Summer', 3), ('Orchard grass (hay), maint.', 'Fall', 2), ('Orchard grass (hay), maint.', 'Winter', 0),
  ('Bermudagrass (hay), estab.', 'Spring', 4), ('Bermudagrass (hay), estab.', 'Summer', 3), ('Bermudagrass (hay), estab.', 'Fall', 0), ('Bermudagrass (hay), estab.', 'Winter', 0),
  ('Bermudagrass (hay), maint.', 'Spring', 4), ('Bermudagrass (hay), maint.', 'Summer', 3), ('Bermudagrass (hay), maint.', 'Fall', 2), ('Bermudagrass (hay), maint.', 'Winter', 0),
  ('Orchard grass/fescue pastures >25% legume, estab.', 'Spring', 4), ('Orchard grass/fescue pastures >25% legume, estab.', 'Summer', 3), ('Orchard grass/fescue pastures >25% legume, estab.', 'Fall', 2), ('Orchard grass/fescue pastures >25% legume, estab.', 'Winter', 0),
  ('Orchard grass/fescue pastures >25% legume, maint.', 'Spring', 4), ('Orchard grass/fescue pastures >25% legume, maint.', 'Summer', 3), ('Orchard grass/fescue pastures >25% legume, maint.', 'Fall', 2), ('Orchard grass/fescue pastures >25% legume, maint.', 'Winter', 0),
  ('Bermudagrass pasture, estab.', 'Spring', 4), ('Bermudagrass pasture, estab.', 'Summer', 3), ('Bermudagrass pasture, estab.', 'Fall', 0), ('Bermudagrass pasture, estab.', 'Winter', 0),
  ('Bermudagrass pasture, maint.', 'Spring', 4), ('Bermudagrass pasture, maint.', 'Summer', 3), ('Bermudagrass pasture, maint.', 'Fall', 2), ('Bermudagrass pasture, maint.', 'Winter', 0),
  ('Cotton', 'Spring', 2), ('Cotton', 'Summer', 0), ('Cotton', 'Fall', 0), ('Cotton', 'Winter', 0),
  ('Canola', 'Spring', 0), ('Canola', 'Summer', 0), ('Canola', 'Fall', 3), ('Canola', 'Winter', 0),
  ('Peanuts', 'Spring', 2), ('Peanuts', 'Summer', 0), ('Peanuts', 'Fall', 0), ('Peanuts', 'Winter', 0),
  ('Tobacco (flue-cured)', 'Spring', 2), ('Tobacco (flue-cured)', 'Summer', 0), ('Tobacco (flue-cured)', 'Fall', 0), ('Tobacco (flue-cured)', 'Winter', 0),
  ('Sweet corn', 'Spring', 1), ('Sweet corn', 'Summer', 1), ('Sweet corn', 'Fall', 0), ('Sweet corn', 'Winter', 0),
  ('Fallow', 'Spring', 4), ('Fallow', 'Summer', 3), ('Fallow', 'Fall', 2), ('Fallow', 'Winter', 0),
  ('Rye (cover crop)', 'Spring', 0), ('Rye (cover crop)', 'Summer', 0), ('Rye (cover crop)', 'Fall', 2), ('Rye (cover crop)', 'Winter', 1),
  ('Cereal Grain Trap Crop', 'Spring', 0), ('Cereal Grain Trap Crop', 'Summer', 0), ('Cereal Grain Trap Crop', 'Fall', 2), ('Cereal Grain Trap Crop', 'Winter', 0),
  ('None', 'Spring', 0), ('None', 'Summer', 0), ('None', 'Fall', 0), ('None', 'Winter', 0);

INSERT INTO MaintCropTbl VALUES
  ('Alfalfa (hay), estab.', 'Alfalfa (hay), maint.'),
  ('Orchard grass (hay), estab.', 'Orchard grass (hay), maint.'),
  ('Bermudagrass (hay), estab.', 'Bermudagrass (hay), maint.'),
  ('Orchard grass/fescue pastures >25% legume, estab.', 'Orchard grass/fescue pastures >25% legume, maint.'),
  ('Bermudagrass pasture, estab.', 'Bermudagrass pasture, maint.');

INSERT INTO DoubleCropTbl VALUES
  ('Wheat/Soybeans (DC)', 'Wheat (grain)'),
  ('Barley/Soybeans (DC)', 'Barley (grain)');

INSERT INTO CropCategoryTbl VALUES
  ('BGHay', 'Bermudagrass (hay), estab.'),
  ('BGHay', 'Bermudagrass (hay), maint.'),
  ('BGPasture', 'Bermudagrass pasture, estab.'),
  ('BGPasture', 'Bermudagrass pasture, maint.'),
  ('SmallGrain', 'Wheat (grain)'),
  ('SmallGrain', 'Barley (grain)'),
  ('SmallGrain', 'Small grain (silage)'),
  ('SmallGrain', 'Rye (silage)'),
  ('Corn', 'Corn (grain)'),
  ('Corn', 'Corn (silage)'),
  ('Corn', 'Irrigated Corn (grain)'),
  ('Corn', 'Irrigated Corn (silage)'),
  ('Cotton', 'Cotton'),
  ('Canola', 'Canola'),
  ('RowCrop', 'Corn (grain)'),
  ('RowCrop', 'Corn (silage)'),
  ('RowCrop', 'Irrigated Corn (grain)'),
  ('RowCrop', 'Irrigated Corn (silage)'),
  ('RowCrop', 'Soybeans (FS)'),
  ('RowCrop', 'Soybeans (DC)'),
  ('RowCrop', 'Cotton'),
  ('RowCrop', 'Peanuts'),
  ('RowCrop', 'Tobacco (flue-cured)'),
  ('RowCrop', 'Sweet corn');

-- Credit (lb N/acre) from the largest threshold (percent legume) not above
-- the stand's percent.
INSERT INTO LegumeCreditTbl VALUES
  ('None', 0, 0),
  ('Legume Hay', 0, 0),
  ('Legume Hay', 25, 40),
  ('Legume Hay', 50, 80),
  ('Legume Hay', 75, 120);
