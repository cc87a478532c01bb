#pragma once

#include <QString>

class AbstractDecoder;
class AbstractEncoder;
class DaField;
class UaValue;

// Writing and reading one field of a structure or union value. The field's
// definition decides the form: the built-in kind of its DataType and its
// value rank (-1 a scalar, anything else an array); the element name is the
// field's symbolic name.
//
// A field typed as a structure, union, option set or standard structure
// (Argument, Range, EUInformation, EnumValueType) is written from the body of
// its extension objects. A raw body is decoded against the field's DataType
// first and an empty one gives the DataType's default. A body that still
// does not fit (undecodable bytes or XML, a ByteString body, another
// DataType's value) must not be written, since the binary form would read
// back shifted: fieldValueWriteProblem tells so beforehand, and the
// structure values refuse the whole write.
void encodeFieldValue(const DaField* field, const UaValue& value, AbstractEncoder* encoder);

// A null value when nothing could be read. ok (when given) is false when a
// read failed or a nested structure was read incompletely.
UaValue decodeFieldValue(const DaField* field, AbstractDecoder* decoder, bool* ok = nullptr);

// Empty when the value can be written as the field; otherwise why not.
QString fieldValueWriteProblem(const DaField* field, const UaValue& value);
