#pragma once
// Reads a configuration table "<path>.json", strictly: line 1 is "[" alone (a carriage return may follow),
// then one JSON object per line, followed by nothing but an optional comma, spaces or a carriage return, and
// the last line is
// "]" alone with no line break after it. A file that is empty, cut short, holds no rows, two rows on one line
// or anything else throws ConfigError naming the file and line. A key that no field of the record takes is
// ignored but warned about, once per file and key. Every row is also handed to TableReferences, which checks
// the rows' names of other resources once everything is loaded, and to TableValues, which checks its values
// at once and the rules over the whole table once it has been read.
#include <functional>
#include <set>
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

    // Whether a table without rows ("[" and "]" only) is refused. Every table the game ships has rows.
    enum class Rows { Required, MayBeEmpty };

    // The records of the table in file order.
    template <class T>
    static std::vector<Row<T>> Read(std::string_view path, Rows rows = Rows::Required) {
        std::vector<Row<T>> out;
        ForEachRow(path, rows, [&out](FieldReader& reader) {
            Row<T> row;
            row.line = reader.Line();
            row.record.Fields(reader);
            out.push_back(std::move(row));
        });
        return out;
    }

    // "Data/upgrade" -> "Data/upgrade.json" (the name errors give).
    static std::string FileName(std::string_view path) { return std::string(path) + ".json"; }

    // Every table path read in this process, in name order (tests use it to find the tables the game reads).
    static const std::set<std::string, std::less<>>& TablesRead();

  private:
    static void ForEachRow(std::string_view path, Rows rows,
                           const std::function<void(FieldReader&)>& consume);
};
