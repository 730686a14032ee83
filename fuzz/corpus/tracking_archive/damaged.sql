INSERT INTO PlanTbl (planId, clientId, plannerName, planDate) VALUES (1, 1, NULL, NULL);
INSERT INTO PlannedTractTbl (planId, tractId) VALUES (1, 99), (NULL, NULL);
DROP TABLE ConfinedAnimalTbl;
