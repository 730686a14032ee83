DELETE FROM OrganicNCoefTbl;
UPDATE AmmoniumCoefTbl SET Coef = -1;
