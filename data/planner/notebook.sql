-- The global notebook that ships with the planner: the notes table that the
-- program's NoteQry reads and writes, and a few notes to start from.
CREATE TABLE NoteTbl (
  noteName TEXT,
  noteText TEXT
);

INSERT INTO NoteTbl (noteName, noteText) VALUES
  ('Incorporation', 'Incorporate manure within 24 hours of application where tillage allows, to keep the ammonium nitrogen.'),
  ('Setbacks', 'Keep applications at least 35 feet from streams, wells and sinkholes.'),
  ('Winter spreading', 'Spread in winter only on fields with at least 60 percent residue cover and slopes under 6 percent.');
