-- Relations between the tables of the other files, read last: a plan's row
-- takes its fields' plan rows (and with them the plan's crops, applications
-- and notes) and its storages' plan rows; a new plan name follows.

CREATE TRIGGER "planField.CascadeDelete" AFTER DELETE ON PlanTbl FOR EACH ROW BEGIN
  DELETE FROM PlanFieldTbl WHERE farmName = OLD.farmName AND planName = OLD.planName;
END;
CREATE TRIGGER "planField.CascadeUpdate" AFTER UPDATE OF farmName, planName ON PlanTbl FOR EACH ROW
  WHEN OLD.farmName IS NOT NEW.farmName OR OLD.planName IS NOT NEW.planName BEGIN
  UPDATE PlanFieldTbl SET farmName = NEW.farmName, planName = NEW.planName
    WHERE farmName = OLD.farmName AND planName = OLD.planName;
END;

CREATE TRIGGER "planManure.CascadeDelete" AFTER DELETE ON PlanTbl FOR EACH ROW BEGIN
  DELETE FROM PlanManureTbl WHERE farmName = OLD.farmName AND planName = OLD.planName;
END;
CREATE TRIGGER "planManure.CascadeUpdate" AFTER UPDATE OF farmName, planName ON PlanTbl FOR EACH ROW
  WHEN OLD.farmName IS NOT NEW.farmName OR OLD.planName IS NOT NEW.planName BEGIN
  UPDATE PlanManureTbl SET farmName = NEW.farmName, planName = NEW.planName
    WHERE farmName = OLD.farmName AND planName = OLD.planName;
END;
