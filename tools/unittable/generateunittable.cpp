// Turns the UNECE unit list (CSV: UNECECode,UnitId,DisplayName,Description)
// into the program's compiled unit table, sorted by code. The build fails
// when the list does not have the expected shape: a row lost or a UnitId
// mistyped would otherwise ship silently.
//
// Usage: generateunittable <csv> <output.cpp> <rows> <two-character codes> <three-character codes>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Row
{
    std::string code;
    std::string unitId;
    std::string symbol;
    std::string name;
};

int fail(const std::string& message)
{
    std::cerr << "generateunittable: " << message << '\n';
    return 1;
}

// One CSV record; quoted fields may hold commas and doubled quotes.
bool splitRecord(const std::string& line, std::vector<std::string>& fields)
{
    fields.clear();
    std::string field;
    bool quoted = false;
    bool wasQuoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < line.size() && line[i + 1] == '"') {
                    field += '"';
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                field += c;
            }
        } else if (c == '"') {
            if (!field.empty() || wasQuoted)
                return false;
            quoted = wasQuoted = true;
        } else if (c == ',') {
            fields.push_back(field);
            field.clear();
            wasQuoted = false;
        } else {
            if (wasQuoted)
                return false;
            field += c;
        }
    }
    if (quoted)
        return false;
    fields.push_back(field);
    return true;
}

bool isCodeCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The UnitId of a code: its characters, first one highest, 8 bits each.
long long unitIdOfCode(const std::string& code)
{
    long long id = 0;
    for (unsigned char c : code)
        id = (id << 8) | c;
    return id;
}

std::string literal(const std::string& text)
{
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\' || c < 0x20 || c >= 0x7f) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        } else {
            out += char(c);
        }
    }
    return out + "\"";
}

bool readCount(const char* text, long& out)
{
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && *end == '\0' && out >= 0;
}

} // namespace

int main(int argc, char* argv[])
{
    long expectedRows = 0, expectedTwo = 0, expectedThree = 0;
    if (argc != 6 || !readCount(argv[3], expectedRows) || !readCount(argv[4], expectedTwo)
        || !readCount(argv[5], expectedThree))
        return fail("usage: generateunittable <csv> <output.cpp> <rows> <two-character codes> <three-character codes>");

    std::ifstream input(argv[1], std::ios::binary);
    if (!input)
        return fail(std::string("cannot read ") + argv[1]);

    std::vector<Row> rows;
    std::set<std::string> codes;
    std::string line;
    std::vector<std::string> fields;
    long lineNumber = 0;
    long two = 0, three = 0;
    while (std::getline(input, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1) {
            if (line.rfind("\xEF\xBB\xBF", 0) == 0)
                line.erase(0, 3);
            if (line != "UNECECode,UnitId,DisplayName,Description")
                return fail("line 1 is not the header UNECECode,UnitId,DisplayName,Description");
            continue;
        }
        if (line.empty())
            continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (!splitRecord(line, fields) || fields.size() != 4)
            return fail(where + "not four CSV fields");
        Row row{fields[0], fields[1], fields[2], fields[3]};
        if (row.code.size() != 2 && row.code.size() != 3)
            return fail(where + "code \"" + row.code + "\" has neither 2 nor 3 characters");
        if (!std::all_of(row.code.begin(), row.code.end(), isCodeCharacter))
            return fail(where + "code \"" + row.code + "\" holds other characters than A-Z and 0-9");
        if (!codes.insert(row.code).second)
            return fail(where + "code \"" + row.code + "\" appears twice");
        const long long expectedId = unitIdOfCode(row.code);
        if (row.unitId != std::to_string(expectedId))
            return fail(where + "UnitId \"" + row.unitId + "\" of code \"" + row.code + "\" is not "
                        + std::to_string(expectedId));
        (row.code.size() == 2 ? two : three) += 1;
        rows.push_back(row);
    }
    if (long(rows.size()) != expectedRows)
        return fail("the list has " + std::to_string(rows.size()) + " rows, expected " + std::to_string(expectedRows));
    if (two != expectedTwo || three != expectedThree)
        return fail("the list has " + std::to_string(two) + " two-character and " + std::to_string(three)
                    + " three-character codes, expected " + std::to_string(expectedTwo) + " and "
                    + std::to_string(expectedThree));

    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.code < b.code; });

    std::ostringstream out;
    out << "// Generated from UNECE_to_OPCUA.csv by tools/unittable; do not edit.\n"
        << "#include \"widgets/values/euunittable.h\"\n\n"
        << "const EuUnitRow euUnitTable[] = {\n";
    for (const Row& row : rows)
        out << "    {" << literal(row.code) << ", " << literal(row.name) << ", " << literal(row.symbol) << "},\n";
    out << "    {\"\", \"\", \"\"},\n};\n\n"
        << "const int euUnitTableRowCount = " << rows.size() << ";\n";

    // Written beside the target and moved over it, so that a failed run
    // leaves no half table behind.
    const std::string target = argv[2];
    const std::string temporary = target + ".tmp";
    {
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!(file << out.str()) || !file.flush())
            return fail("cannot write " + temporary);
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        std::remove(temporary.c_str());
        return fail("cannot write " + target);
    }
    return 0;
}
