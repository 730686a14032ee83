-- The glossary database is opened at start and closed at exit; it holds no
-- tables. Setting the version gives the file its database header.
PRAGMA user_version = 1;
