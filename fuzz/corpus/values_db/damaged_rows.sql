DELETE FROM CropSeasonTbl WHERE CropName = (SELECT CropName FROM CropTbl LIMIT 1);
UPDATE CropTbl SET LegumePct = 'many', TargetPH = -1e308 WHERE rowid % 3 = 0;
DROP TABLE PlevelDefTbl; CREATE TABLE PlevelDefTbl (Plevel TEXT, LowLimit TEXT);
INSERT INTO PlevelDefTbl VALUES (NULL, 'x');
DROP TABLE NeedsTbl;
CREATE TABLE CountyTbl2 AS SELECT * FROM CountyTbl; DROP TABLE CountyTbl; CREATE TABLE CountyTbl (CountyName);
INSERT INTO CountyTbl VALUES (NULL), (''), (X'00FF');
