#pragma once

class CField;
class FieldRotation;
class FieldApplications;
class FieldIndices;

// What the three chapters of a field share: the link back to the field they
// belong to, set once when the field makes them, through which a chapter
// reaches the field record and the field's other chapters. A chapter is never
// copied or moved to another field; a copy of the field makes chapters of its
// own and copies their state into them.
class FieldChapter {
public:
    FieldChapter(const FieldChapter&) = delete;
    FieldChapter& operator=(const FieldChapter&) = delete;

protected:
    explicit FieldChapter(CField& field) : m_field(field) {}
    ~FieldChapter() = default;

    const CField& Field() const { return m_field; }
    CField& Field() { return m_field; }
    // The field's chapters, defined in field/FieldLinks.h.
    const FieldRotation& Rotation() const;
    FieldRotation& Rotation();
    const FieldApplications& Applications() const;
    FieldApplications& Applications();
    const FieldIndices& Indices() const;
    FieldIndices& Indices();

private:
    CField& m_field;
};
