DELETE FROM LastEditedTbl;
