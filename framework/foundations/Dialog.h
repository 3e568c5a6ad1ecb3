#pragma once
// One row of "Data/dialogue"; dialogDic by id.
// Fields are named as the keys of the JSON rows; a key the row lacks keeps the default below.
#include <vector>

struct Dialog {
    int id = 0;
    std::vector<std::vector<int>> word;  // one {character id, text id} pair per line

    // Calls visit(key, field) for every field in declaration order (the table reader maps rows with it).
    template <class Visitor>
    void Fields(Visitor&& visit) {
        visit("id", id);
        visit("word", word);
    }
};
