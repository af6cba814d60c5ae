#pragma once

class CArchive;

// Run-time class information of a serialisable record: the name written in front
// of objects in object lists, and the schema number.
struct CRuntimeClass {
    const char* m_lpszClassName;
    int m_wSchema;
};

// Base of the serialisable records.
class CObject {
public:
    virtual const CRuntimeClass* GetRuntimeClass() const = 0;
    virtual ~CObject() = default;
    // Stores or loads the record's fields in its fixed order, as the archive's direction says.
    virtual void Serialize(CArchive& ar) = 0;

protected:
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Declares the run-time class of a serialisable record.
#define DECLARE_SERIAL(class_name)                                                            \
public:                                                                                       \
    static const CRuntimeClass class##class_name;                                             \
    static const CRuntimeClass& GetThisClass() { return class##class_name; }                  \
    const CRuntimeClass* GetRuntimeClass() const override { return &class##class_name; }

#define IMPLEMENT_SERIAL(class_name, schema) const CRuntimeClass class_name::class##class_name = {#class_name, schema};
