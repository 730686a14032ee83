DELETE FROM LocationTbl;
UPDATE SoilSeriesTbl SET SoilSeriesName = NULL;
