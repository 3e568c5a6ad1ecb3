#pragma once
// Reads a configuration table: the text of "<path>.json" split at line feeds, the first and the last piece skipped,
// every other piece one JSON object mapped onto a record (text after the closing brace, such as ",\r", is ignored).
// So a table is "[" alone on line 1, one object per line, and "]" alone on the last line with no line break after
// it. Any fault throws ConfigError naming the file and line.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/foundations/ConfigError.h"
#include "framework/foundations/FieldReader.h"

class TableReader {
public:
    template <class T>
    struct Row {
        int line = 0;  // 1-based line of the table file
        T record;
    };

    // The records of the table in file order.
    template <class T>
    static std::vector<Row<T>> Read(std::string_view path) {
        std::vector<Row<T>> rows;
        ForEachRow(path, [&rows](FieldReader& reader) {
            Row<T> row;
            row.line = reader.Line();
            row.record.Fields(reader);
            rows.push_back(std::move(row));
        });
        return rows;
    }

    // "Data/upgrade" -> "Data/upgrade.json" (the name errors give).
    static std::string FileName(std::string_view path) { return std::string(path) + ".json"; }

private:
    static void ForEachRow(std::string_view path, const std::function<void(FieldReader&)>& consume);
};
