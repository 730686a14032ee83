DROP TABLE ManureResidualTbl; CREATE TABLE ManureResidualTbl (Year, Coef);
INSERT INTO ManureResidualTbl VALUES (1, 'x'), (NULL, NULL), (7, 1e400);
UPDATE ManureSourceTbl SET Cycles = 'some', ProdFactor = NULL;
DROP TABLE AnimalTbl; CREATE TABLE AnimalTbl (Animal, AvgSize, AnimalType);
INSERT INTO AnimalTbl VALUES ('Dairy Cow', 'heavy', NULL), (NULL, 1, 'Beef');
DELETE FROM AppMethodTbl;
