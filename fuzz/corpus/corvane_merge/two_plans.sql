INSERT INTO FarmTbl VALUES ('Ridgeway Dairy'), ('Brook Farm');
INSERT INTO PlannerTbl VALUES ('Dana Whitcombe', 1234);
INSERT INTO OperatorTbl (operatorId, firstName, lastName, zip) VALUES (1, 'Ruth', 'Ostrander', '40502'), (2, 'Al', 'Brook', NULL);
INSERT INTO ClientTbl VALUES (1, 'Ridgeway Dairy', 1), (2, 'Brook Farm', 2);
INSERT INTO PlanTbl (planId, clientId, plannerName, planDate, expDate, planCat, operationType, integrator, cropAcres, hayAcres, pastureAcres, specialtyAcres) VALUES (1, 1, 'Dana Whitcombe', '2027-03-01', '2030-02-28', 'new', 'current', 'None', 40, 10, 5, 0), (2, 2, 'Dana Whitcombe', '2028-01-15', '2031-01-14', 'revised', 'proposed', 'Acme', 12.5, 0, 0, 3);
INSERT INTO PlanReasonTbl VALUES (1, 'Voluntary'), (2, 'Permit'), (2, 'Cost share');
INSERT INTO TractTbl VALUES (1, 'Home', 'T100', 'Tidemoor', 'TM11'), (2, 'North', 'T200', 'Brennock', 'BK31');
INSERT INTO PlannedTractTbl (planId, tractId, acresCropLand, acresHayLand, acresPasture, acresSpecialty) VALUES (1, 1, 40, 10, 5, 0), (2, 2, 12.5, 0, 0, 3);
INSERT INTO ConfinedAnimalTbl VALUES (1, 'Dairy Cow', 120), (2, 'Broiler', 20000), (2, 'Layer', 5);
