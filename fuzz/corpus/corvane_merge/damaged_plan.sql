INSERT INTO FarmTbl VALUES (NULL);
INSERT INTO PlannerTbl VALUES (NULL, 'x');
INSERT INTO OperatorTbl (operatorId, firstName, lastName) VALUES (1, NULL, X'FF00');
INSERT INTO PlanTbl (planId, clientId, plannerName, planDate, expDate, cropAcres) VALUES (1, 7, 'Dana Whitcombe', '2027-02-30', 'soon', 'lots');
INSERT INTO PlanReasonTbl VALUES (1, NULL);
DROP TABLE TractTbl;
