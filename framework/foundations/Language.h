#pragma once
// One row of "Data/language_{0}" (the language name: Chinese or ChineseTraditional); lanDic: id -> note.
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <string>

struct Language {
    int id = 0;
    std::string note;  // the text

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("note", note);
    }
};
