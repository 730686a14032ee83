-- Yield reduction factors, tillages, textures, soil-test levels and
-- laboratory factors, spreading schedules and warning texts.

INSERT INTO ErosionTbl VALUES
  ('None', 1.0),
  ('Moderately Eroded', 0.9),
  ('Highly Eroded', 0.8);

INSERT INTO CoarseFragTbl VALUES
  ('None', 1.0),
  ('Gravelly', 0.95),
  ('Channery', 0.95),
  ('Very Channery', 0.85);

-- Tillage choices, in list order.
INSERT INTO TillageTbl VALUES
  ('Tilled'),
  ('No Till');

-- Steeper slopes lose more yield; no-till keeps more moisture and soil.
INSERT INTO TillageSlopeTbl VALUES
  ('Tilled', 'A', 1.0), ('Tilled', 'B', 1.0), ('Tilled', 'C', 0.95), ('Tilled', 'D', 0.85),
  ('Tilled', 'E', 0.75), ('Tilled', 'F', 0.65), ('Tilled', 'G', 0.55),
  ('No Till', 'A', 1.0), ('No Till', 'B', 1.0), ('No Till', 'C', 0.97), ('No Till', 'D', 0.9),
  ('No Till', 'E', 0.8), ('No Till', 'F', 0.7), ('No Till', 'G', 0.6);

INSERT INTO TextureTbl VALUES
  ('Sand', 'Sandy'),
  ('Loamy sand', 'Sandy'),
  ('Sandy loam', 'Sandy'),
  ('Fine sandy loam', 'Sandy'),
  ('Loam', 'Loamy'),
  ('Silt loam', 'Loamy'),
  ('Gravelly loam', 'Loamy'),
  ('Very gravelly loam', 'Loamy'),
  ('Channery silt loam', 'Loamy'),
  ('Very channery loam', 'Loamy'),
  ('Very channery silt loam', 'Loamy'),
  ('Sandy clay loam', 'Clayey'),
  ('Clay loam', 'Clayey'),
  ('Gravelly clay loam', 'Clayey'),
  ('Silty clay loam', 'Clayey'),
  ('Silty clay', 'Clayey'),
  ('Clay', 'Clayey');

-- Lower limit of each soil-test level, Jarquell ppm of P and of K.
INSERT INTO PlevelDefTbl VALUES
  ('L-', 0), ('L', 2), ('L+', 4), ('M-', 6), ('M', 10),
  ('M+', 15), ('H-', 18), ('H', 28), ('H+', 43), ('VH', 55);

INSERT INTO KlevelDefTbl VALUES
  ('L-', 0), ('L', 8.5), ('L+', 28), ('M-', 38), ('M', 50),
  ('M+', 75), ('H-', 88), ('H', 105), ('H+', 140), ('VH', 155);

-- A&L (Weak Bray) P to Jarquell P, from each soil pH upward.
INSERT INTO AL_PConversionTbl VALUES
  (0, 0.6),
  (5.6, 0.7),
  (6.3, 0.8),
  (6.9, 1.2);

-- ppm to lb/acre: AL_K A&L K to K2O, BR_P Brookside P to P2O5,
-- BR_K Brookside K to K2O.
INSERT INTO SoilConversionTbl VALUES
  ('AL_K', 2.41),
  ('BR_P', 4.545),
  ('BR_K', 2.41);

INSERT INTO SpreadSchedTbl VALUES
  ('Corn Grain', 'CornDry.bmp', 'CornIrr.bmp'),
  ('Corn Silage', 'CornDry.bmp', 'CornIrr.bmp'),
  ('Soybeans', 'RowCropDry.bmp', 'RowCropIrr.bmp'),
  ('Small Grains', 'SmallGrainDry.bmp', 'SmallGrainIrr.bmp'),
  ('Small Grain Silage', 'SmallGrainDry.bmp', 'SmallGrainIrr.bmp'),
  ('Rye Silage', 'SmallGrainDry.bmp', 'SmallGrainIrr.bmp'),
  ('Alfalfa', 'HayDry.bmp', 'HayIrr.bmp'),
  ('Cool Season Grass Hay', 'HayDry.bmp', 'HayIrr.bmp'),
  ('Bermudagrass Hay', 'WarmHayDry.bmp', 'WarmHayIrr.bmp'),
  ('Cool Season Pasture', 'PastureDry.bmp', 'PastureIrr.bmp'),
  ('Bermudagrass Pasture', 'WarmPastureDry.bmp', 'WarmPastureIrr.bmp'),
  ('Cotton', 'RowCropDry.bmp', 'RowCropIrr.bmp'),
  ('Canola', 'SmallGrainDry.bmp', 'SmallGrainIrr.bmp'),
  ('Peanuts', 'RowCropDry.bmp', 'RowCropIrr.bmp'),
  ('Tobacco', 'RowCropDry.bmp', 'RowCropIrr.bmp'),
  ('Vegetables', 'RowCropDry.bmp', 'RowCropIrr.bmp'),
  ('Fallow', 'FallowDry.bmp', 'FallowIrr.bmp'),
  ('Cover Crop', 'SmallGrainDry.bmp', 'SmallGrainIrr.bmp');

INSERT INTO WarningTbl VALUES
  ('BGHaySplitApp', 'Bermudagrass hay receives more than 20 lb of commercial N per acre: split the nitrogen, applying it at green-up and after each cutting.'),
  ('BGPastureSplitApp', 'Bermudagrass pasture receives more than 20 lb of commercial N per acre: split the nitrogen over the grazing season.'),
  ('SGXtraHiLeach', 'Small grains on soils with a very high leaching index: apply no more than 30 lb N per acre at planting and split the spring nitrogen.'),
  ('SGHiLeach', 'Small grains on soils with a high leaching index: limit fall nitrogen to 30 lb N per acre and apply the rest in spring.'),
  ('SGWet', 'Small grains on wet soils: expect winter damage and slow spring growth; do not apply manure or nitrogen to saturated soil.'),
  ('SGNotSuited', 'These soils are poorly suited to small grains; plan nitrogen for a low yield.'),
  ('CornSlopeD', 'Corn on slopes of 15 percent or more: plant no-till and keep at least 30 percent residue cover.'),
  ('CornSlopeC', 'Corn on slopes of 7 percent or more: use conservation tillage, contour farming or strip cropping.'),
  ('CornXtraHiLeach', 'Corn on soils with a very high leaching index: apply no more than 30 lb N per acre at planting and sidedress the rest.'),
  ('CornHiLeach', 'Corn on soils with a high leaching index: apply no more than 50 lb N per acre at planting and sidedress the rest.'),
  ('CornKarst', 'Corn on soils over limestone: keep manure and fertilizer away from sinkholes and rock outcrops.'),
  ('CornSinkHoles', 'Field has sinkholes: keep a vegetated buffer of at least 25 feet around each sinkhole and apply no manure or biosolids in it.'),
  ('CornFloodPlain', 'Field lies in a flood plain: do not apply manure or biosolids when flooding is likely, and incorporate what is applied.'),
  ('CornDrained', 'Field has subsurface drains: do not apply liquid manure to wet or cracked soil.'),
  ('CornIrrigated', 'Irrigated corn: schedule irrigation by soil moisture so that nitrogen is not leached below the root zone.'),
  ('CottonDontPlant', 'These soils are not suited to cotton; do not plant cotton on them.'),
  ('CottonUnsuited', 'These soils are poorly suited to cotton; plan nitrogen for a low yield.'),
  ('CanolaPoorStands', 'Canola often gives poor stands over winter on these soils; plant early and only on well-drained areas.'),
  ('NoRowCrops', 'Not suited to row crops because of slope, erosion, stones or rock outcrop.');
