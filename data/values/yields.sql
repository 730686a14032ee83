-- Yields per acre by productivity class (Ia best, V poorest) in each
-- crop's units; irrigated yields; P2O5 removal by productivity class.

-- Pasture yields are acres per animal unit, so they rise as the class falls.
-- Fallow, cover crops and the "None" previous crop have no yield.
INSERT INTO YieldTbl VALUES
  ('Corn (grain)', 'Ia', 200), ('Corn (grain)', 'Ib', 180), ('Corn (grain)', 'II', 160), ('Corn (grain)', 'III', 140), ('Corn (grain)', 'IV', 115), ('Corn (grain)', 'V', 90),
  ('Corn (silage)', 'Ia', 26), ('Corn (silage)', 'Ib', 24), ('Corn (silage)', 'II', 22), ('Corn (silage)', 'III', 20), ('Corn (silage)', 'IV', 17), ('Corn (silage)', 'V', 14),
  ('Irrigated Corn (grain)', 'Ia', 220), ('Irrigated Corn (grain)', 'Ib', 210), ('Irrigated Corn (grain)', 'II', 200), ('Irrigated Corn (grain)', 'III', 185), ('Irrigated Corn (grain)', 'IV', 170), ('Irrigated Corn (grain)', 'V', 150),
  ('Irrigated Corn (silage)', 'Ia', 28), ('Irrigated Corn (silage)', 'Ib', 27), ('Irrigated Corn (silage)', 'II', 25), ('Irrigated Corn (silage)', 'III', 23), ('Irrigated Corn (silage)', 'IV', 21), ('Irrigated Corn (silage)', 'V', 19),
  ('Soybeans (FS)', 'Ia', 55), ('Soybeans (FS)', 'Ib', 50), ('Soybeans (FS)', 'II', 45), ('Soybeans (FS)', 'III', 40), ('Soybeans (FS)', 'IV', 35), ('Soybeans (FS)', 'V', 30),
  ('Soybeans (DC)', 'Ia', 45), ('Soybeans (DC)', 'Ib', 41), ('Soybeans (DC)', 'II', 37), ('Soybeans (DC)', 'III', 33), ('Soybeans (DC)', 'IV', 29), ('Soybeans (DC)', 'V', 25),
  ('Wheat (grain)', 'Ia', 80), ('Wheat (grain)', 'Ib', 74), ('Wheat (grain)', 'II', 68), ('Wheat (grain)', 'III', 62), ('Wheat (grain)', 'IV', 56), ('Wheat (grain)', 'V', 50),
  ('Barley (grain)', 'Ia', 100), ('Barley (grain)', 'Ib', 92), ('Barley (grain)', 'II', 85), ('Barley (grain)', 'III', 77), ('Barley (grain)', 'IV', 68), ('Barley (grain)', 'V', 60),
  ('Wheat/Soybeans (DC)', 'Ia', 80), ('Wheat/Soybeans (DC)', 'Ib', 74), ('Wheat/Soybeans (DC)', 'II', 68), ('Wheat/Soybeans (DC)', 'III', 62), ('Wheat/Soybeans (DC)', 'IV', 56), ('Wheat/Soybeans (DC)', 'V', 50),
  ('Barley/Soybeans (DC)', 'Ia', 100), ('Barley/Soybeans (DC)', 'Ib', 92), ('Barley/Soybeans (DC)', 'II', 85), ('Barley/Soybeans (DC)', 'III', 77), ('Barley/Soybeans (DC)', 'IV', 68), ('Barley/Soybeans (DC)', 'V', 60),
  ('Small grain (silage)', 'Ia', 8), ('Small grain (silage)', 'Ib', 7.5), ('Small grain (silage)', 'II', 7), ('Small grain (silage)', 'III', 6), ('Small grain (silage)', 'IV', 5), ('Small grain (silage)', 'V', 4),
  ('Rye (silage)', 'Ia', 9), ('Rye (silage)', 'Ib', 8), ('Rye (silage)', 'II', 7), ('Rye (silage)', 'III', 6), ('Rye (silage)', 'IV', 5), ('Rye (silage)', 'V', 4),
  ('Alfalfa (hay), estab.', 'Ia', 6), ('Alfalfa (hay), estab.', 'Ib', 5.5), ('Alfalfa (hay), estab.', 'II', 5), ('Alfalfa (hay), estab.', 'III', 4), ('Alfalfa (hay), estab.', 'IV', 3.5), ('Alfalfa (hay), estab.', 'V', 3),
  ('Alfalfa (hay), maint.', 'Ia', 6), ('Alfalfa (hay), maint.', 'Ib', 5.5), ('Alfalfa (hay), maint.', 'II', 5), ('Alfalfa (hay), maint.', 'III', 4), ('Alfalfa (hay), maint.', 'IV', 3.5), ('Alfalfa (hay), maint.', 'V', 3),
  ('Orchard grass (hay), estab.', 'Ia', 4.5), ('Orchard grass (hay), estab.', 'Ib', 4), ('Orchard grass (hay), estab.', 'II', 3.5), ('Orchard grass (hay), estab.', 'III', 3), ('Orchard grass (hay), estab.', 'IV', 2.5), ('Orchard grass (hay), estab.', 'V', 2),
  ('Orchard grass (hay), maint.', 'Ia', 4.5), ('Orchard grass (hay), maint.', 'Ib', 4), ('Orchard grass (hay), maint.', 'II', 3.5), ('Orchard grass (hay), maint.', 'III', 3), ('Orchard grass (hay), maint.', 'IV', 2.5), ('Orchard grass (hay), maint.', 'V', 2),
  ('Bermudagrass (hay), estab.', 'Ia', 6), ('Bermudagrass (hay), estab.', 'Ib', 5.5), ('Bermudagrass (hay), estab.', 'II', 5), ('Bermudagrass (hay), estab.', 'III', 4.5), ('Bermudagrass (hay), estab.', 'IV', 4), ('Bermudagrass (hay), estab.', 'V', 3),
  ('Bermudagrass (hay), maint.', 'Ia', 6), ('Bermudagrass (hay), maint.', 'Ib', 5.5), ('Bermudagrass (hay), maint.', 'II', 5), ('Bermudagrass (hay), maint.', 'III', 4.5), ('Bermudagrass (hay), maint.', 'IV', 4), ('Bermudagrass (hay), maint.', 'V', 3),
  ('Orchard grass/fescue pastures >25% legume, estab.', 'Ia', 1.5), ('Orchard grass/fescue pastures >25% legume, estab.', 'Ib', 2), ('Orchard grass/fescue pastures >25% legume, estab.', 'II', 2.5), ('Orchard grass/fescue pastures >25% legume, estab.', 'III', 3), ('Orchard grass/fescue pastures >25% legume, estab.', 'IV', 3.5), ('Orchard grass/fescue pastures >25% legume, estab.', 'V', 4),
  ('Orchard grass/fescue pastures >25% legume, maint.', 'Ia', 1.5), ('Orchard grass/fescue pastures >25% legume, maint.', 'Ib', 2), ('Orchard grass/fescue pastures >25% legume, maint.', 'II', 2.5), ('Orchard grass/fescue pastures >25% legume, maint.', 'III', 3), ('Orchard grass/fescue pastures >25% legume, maint.', 'IV', 3.5), ('Orchard grass/fescue pastures >25% legume, maint.', 'V', 4),
  ('Bermudagrass pasture, estab.', 'Ia', 1.5), ('Bermudagrass pasture, estab.', 'Ib', 2), ('Bermudagrass pasture, estab.', 'II', 2.5), ('Bermudagrass pasture, estab.', 'III', 3), ('Bermudagrass pasture, estab.', 'IV', 3.5), ('Bermudagrass pasture, estab.', 'V', 4),
  ('Bermudagrass pasture, maint.', 'Ia', 1.5), ('Bermudagrass pasture, maint.', 'Ib', 2), ('Bermudagrass pasture, maint.', 'II', 2.5), ('Bermudagrass pasture, maint.', 'III', 3), ('Bermudagrass pasture, maint.', 'IV', 3.5), ('Bermudagrass pasture, maint.', 'V', 4),
  ('Cotton', 'Ia', 1000), ('Cotton', 'Ib', 925), ('Cotton', 'II', 850), ('Cotton', 'III', 775), ('Cotton', 'IV', 700), ('Cotton', 'V', 600),
  ('Canola', 'Ia', 60), ('Canola', 'Ib', 55), ('Canola', 'II', 50), ('Canola', 'III', 45), ('Canola', 'IV', 40), ('Canola', 'V', 35),
  ('Peanuts', 'Ia', 4500), ('Peanuts', 'Ib', 4100), ('Peanuts', 'II', 3700), ('Peanuts', 'III', 3300), ('Peanuts', 'IV', 2900), ('Peanuts', 'V', 2500),
  ('Tobacco (flue-cured)', 'Ia', 3000), ('Tobacco (flue-cured)', 'Ib', 2800), ('Tobacco (flue-cured)', 'II', 2600), ('Tobacco (flue-cured)', 'III', 2400), ('Tobacco (flue-cured)', 'IV', 2200), ('Tobacco (flue-cured)', 'V', 2000),
  ('Sweet corn', 'Ia', 9), ('Sweet corn', 'Ib', 8.5), ('Sweet corn', 'II', 8), ('Sweet corn', 'III', 7), ('Sweet corn', 'IV', 6), ('Sweet corn', 'V', 5),
  ('Fallow', 'Ia', 0), ('Fallow', 'Ib', 0), ('Fallow', 'II', 0), ('Fallow', 'III', 0), ('Fallow', 'IV', 0), ('Fallow', 'V', 0),
  ('Rye (cover crop)', 'Ia', 0), ('Rye (cover crop)', 'Ib', 0), ('Rye (cover crop)', 'II', 0), ('Rye (cover crop)', 'III', 0), ('Rye (cover crop)', 'IV', 0), ('Rye (cover crop)', 'V', 0),
  ('Cereal Grain Trap Crop', 'Ia', 0), ('Cereal Grain Trap Crop', 'Ib', 0), ('Cereal Grain Trap Crop', 'II', 0), ('Cereal Grain Trap Crop', 'III', 0), ('Cereal Grain Trap Crop', 'IV', 0), ('Cereal Grain Trap Crop', 'V', 0),
  ('None', 'Ia', 0), ('None', 'Ib', 0), ('None', 'II', 0), ('None', 'III', 0), ('None', 'IV', 0), ('None', 'V', 0);

-- Irrigated corn by soil management group; a group without a row (very
-- poorly drained P, rock outcrop) takes the non-irrigated yield.
INSERT INTO IrrigatedYieldTbl VALUES
  ('Irrigated Corn (grain)', 'A', 220), ('Irrigated Corn (grain)', 'AA', 215),
  ('Irrigated Corn (grain)', 'B', 210), ('Irrigated Corn (grain)', 'C', 190),
  ('Irrigated Corn (grain)', 'D', 190), ('Irrigated Corn (grain)', 'E', 210),
  ('Irrigated Corn (grain)', 'GG', 175), ('Irrigated Corn (grain)', 'H', 170),
  ('Irrigated Corn (grain)', 'KK', 200), ('Irrigated Corn (grain)', 'L', 180),
  ('Irrigated Corn (silage)', 'A', 28), ('Irrigated Corn (silage)', 'AA', 27),
  ('Irrigated Corn (silage)', 'B', 27), ('Irrigated Corn (silage)', 'C', 25),
  ('Irrigated Corn (silage)', 'D', 25), ('Irrigated Corn (silage)', 'E', 27),
  ('Irrigated Corn (silage)', 'GG', 23), ('Irrigated Corn (silage)', 'H', 22),
  ('Irrigated Corn (silage)', 'KK', 26), ('Irrigated Corn (silage)', 'L', 23);

-- lb P2O5 per acre removed by grazing at each productivity class.
INSERT INTO RemovalByProdClassTbl VALUES
  ('Ia', 45), ('Ib', 40), ('II', 35), ('III', 30), ('IV', 25), ('V', 20);
